// t3orb_screens FOLDER [--scale N] [--lang CODE]
//
// Renders every screen of the program with the virtual mouse to PNG files in FOLDER, on the
// offscreen platform: Chinese and English, at 1x and 2x. A scale is a property of the whole
// process, so without --scale the tool runs itself once per scale.

#include "ScreenShots.h"

#include "widgets/Theme.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>

namespace {

int runPerScale(const QString &program, const QString &folder) {
    int written = 0;
    for (const int scale : {1, 2}) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {folder, QStringLiteral("--scale"), QString::number(scale)});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            std::fprintf(stderr, "rendering at %dx failed\n", scale);
            return 1;
        }
        ++written;
    }
    return written == 2 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "t3orb.*=false");
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty() || arguments.first().startsWith(u'-')) {
        std::fputs("usage: t3orb_screens FOLDER [--scale N] [--lang CODE]\n", stderr);
        return 2;
    }
    const QString folder = QDir(arguments.first()).absolutePath();
    QDir().mkpath(folder);
    const qsizetype scaleAt = arguments.indexOf(QStringLiteral("--scale"));
    if (scaleAt < 0)
        return runPerScale(QString::fromLocal8Bit(argv[0]), folder);
    const int scale = arguments.value(scaleAt + 1).toInt();
    const qsizetype langAt = arguments.indexOf(QStringLiteral("--lang"));
    const QStringList languages =
        langAt >= 0 ? QStringList{arguments.value(langAt + 1)}
                    : QStringList{QStringLiteral("zh_CN"), QStringLiteral("en_US")};

    QApplication app(argc, argv);
    t3orb::theme::applyDarkTheme(app);
    int total = 0;
    for (const QString &language : languages) {
        const int written = t3orb::tools::renderScreens(folder, language, scale);
        if (written < 0)
            return 1;
        total += written;
    }
    std::printf("%d pictures at %dx in %s\n", total, scale, qPrintable(folder));
    return 0;
}
