#include "CliCommandSet.h"

#include "Features.h"
#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "firmware/FirmwareLoader.h"
#include "firmware/FirmwareUpdater.h"
#include "firmware/OtaUpdateEngine.h"
#include "settings/actions/SystemScreenModel.h"

#include <QFileInfo>

#include <cmath>

namespace t3orb::cli {

// --- firmware ---
namespace {

void describe(CliCommandContext &c, const SystemScreenModel &system) {
    DeviceContext &context = c.session.context();
    c.out.line(QStringLiteral("firmware %1 (latest known: %2)%3")
                   .arg(context.deviceVersion(), system.latestVersion(),
                        system.updateAvailable() ? QStringLiteral(", an update is available")
                                                 : QString()));
    if (!system.wired())
        c.out.line(QStringLiteral("updates go over the cable: connect the mouse with its cable"));
    c.out.result()["firmware"] = context.deviceVersion().toStdString();
    c.out.result()["latest"] = system.latestVersion().toStdString();
    c.out.result()["updateAvailable"] = system.updateAvailable();
    c.out.result()["cable"] = system.wired();
}

// What makes the image file, or the checksum file beside it, unusable before the mouse is
// touched: bad input, not a failing mouse. Empty when there is nothing against them.
QString imageFileProblem(const QFileInfo &image) {
    const QString path = image.filePath();
    if (!image.isFile() || !image.isReadable())
        return QStringLiteral("cannot read the firmware image %1 (not a readable file)").arg(path);
    if (image.size() == 0)
        return QStringLiteral("the firmware image %1 is empty").arg(path);
    if (image.size() > OtaUpdateEngine::MAX_FILE_SIZE)
        return QStringLiteral("the firmware image %1 has %2 bytes; the mouse takes at most %3")
            .arg(path)
            .arg(image.size())
            .arg(OtaUpdateEngine::MAX_FILE_SIZE);
    const QFileInfo digest(path + QStringLiteral(".sha256"));
    if (digest.exists() && (!digest.isFile() || !digest.isReadable() ||
                            digest.size() > FirmwareLoader::MaxChecksumFileBytes))
        return QStringLiteral("cannot use the checksum file %1 (not a small readable file)")
            .arg(digest.filePath());
    return {};
}

} // namespace

// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> firmwareCommand(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    SystemScreenModel system(context, Features::fromBuild());
    const QStringList &w = c.words;
    if (w.size() == 1 || (w.size() == 2 && w[1] == QLatin1String("show"))) {
        describe(c, system);
        co_return Success;
    }
    if (w.size() != 3 || w[1] != QLatin1String("update"))
        co_return usageError(c);
    const QFileInfo image(w[2]);
    if (const QString problem = imageFileProblem(image); !problem.isEmpty())
        co_return c.out.fail(BadUsage, problem);
    // The image may hold a newer release than this program knows of, so it is taken even when the
    // mouse looks up to date; the cable is needed all the same, as in the window.
    if (!system.wired())
        co_return c.out.fail(DeviceFailure, QStringLiteral("firmware updates go over the cable: "
                                                           "connect the mouse with its cable"));

    const QString before = context.deviceVersion();
    int shownPercent = -1;
    QString shownMessage;
    QObject::connect(&system, &SystemScreenModel::changed, &system, [&] {
        const FirmwareProgress &progress = system.progress();
        const int percent = int(std::floor(progress.percent));
        if (progress.status == QLatin1String("idle") ||
            (percent == shownPercent && progress.message == shownMessage))
            return;
        shownPercent = percent;
        shownMessage = progress.message;
        c.out.line(QStringLiteral("%1 %  %2").arg(percent, 3).arg(progress.message));
    });
    const bool updated = co_await system.updateFrom(image.absoluteFilePath());
    c.out.result()["firmwareBefore"] = before.toStdString();
    c.out.result()["updated"] = updated;
    if (!updated)
        co_return c.out.fail(
            DeviceFailure,
            QStringLiteral("the update failed: %1")
                .arg(shownMessage.isEmpty() ? QStringLiteral("see the log") : shownMessage));
    c.out.line(QStringLiteral("updated; the mouse restarts with its new firmware"));
    co_return Success;
}

} // namespace t3orb::cli
