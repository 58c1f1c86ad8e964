#include "CliRun.h"

#include "CliBackend.h"
#include "CliCommands.h"
#include "CliOutput.h"

#include "base/OneShot.h"
#include "base/WorkTracker.h"
#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "context/Navigation.h"
#include "hid/HidapiBackend.h"
#include "hid/HidapiDevice.h"
#include "i18n/Languages.h"
#include "i18n/Translator.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "store/BoundedFile.h"
#include "store/LocalStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTimer>

#include <QCoroTask>

namespace t3orb::cli {

namespace {

const char *const Usage = R"(Usage: t3orb-cli [OPTIONS] COMMAND [ARGUMENTS]

The FERRONIX T3ORB mouse from the command line: the same settings, profiles and data as the
window.

Options:
  --device ADDRESS        use the mouse at this HID address (see `list`)
  --virtual[=STATE.json]  use the virtual mouse; with a file, its state is loaded before and
                          saved after the command, so successive calls see the same mouse
  --json                  print one JSON document instead of text
  --frames                print every frame exchanged with the mouse (hex) on stderr
  --lang CODE             language of names and messages for this run (default en_US; de_DE
                          or de, …); the language saved for the window stays
  --help                  this text; `t3orb-cli COMMAND --help` for a command
  --version               the program's version

While the window runs, commands that change the mouse or the profiles end with exit code 1 and
change nothing (make the change in the window); commands that only read run beside it.

Exit codes: 0 done, 1 the mouse is missing or failed (or the window runs, or the saved data
could not be read or did not take the change), 2 bad usage or input.

Commands:
)";

// Far above what a virtual mouse saves (its memories are a few KiB).
constexpr qint64 MaxVirtualStateBytes = qint64{4} * 1024 * 1024;

struct GlobalOptions {
    QString device;
    bool virtualMouse = false;
    QString virtualState;
    bool json = false;
    bool frames = false;
    QString language = QStringLiteral("en_US");
    bool help = false;
    bool version = false;
    QStringList command;
};

// A language of the program by its code or one of its short names ("de_DE", "de").
const Language *languageNamed(const QString &name) {
    for (const Language &language : languages()) {
        if (language.code == name || language.aliases.contains(name))
            return &language;
    }
    return nullptr;
}

QStringList languageCodes() {
    QStringList codes;
    for (const Language &language : languages())
        codes << language.code;
    return codes;
}

// Options come before the command; anything after the command's name belongs to it.
std::optional<GlobalOptions> parseOptions(const QStringList &arguments, QString *error) {
    GlobalOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!options.command.isEmpty() || !argument.startsWith(QLatin1String("--"))) {
            options.command.append(argument);
            continue;
        }
        const QString name = argument.section(u'=', 0, 0);
        const bool hasValue = argument.contains(u'=');
        const QString inlineValue = argument.section(u'=', 1);
        auto value = [&]() -> std::optional<QString> {
            if (hasValue)
                return inlineValue;
            if (i + 1 < arguments.size())
                return arguments[++i];
            *error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        };
        if (name == QLatin1String("--device")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            options.device = *v;
        } else if (name == QLatin1String("--virtual")) {
            options.virtualMouse = true;
            options.virtualState = inlineValue;
        } else if (name == QLatin1String("--lang")) {
            const auto v = value();
            if (!v)
                return std::nullopt;
            const Language *language = languageNamed(*v);
            if (!language) {
                *error = QStringLiteral("unknown language %1 (one of %2)")
                             .arg(*v, languageCodes().join(QStringLiteral(", ")));
                return std::nullopt;
            }
            options.language = language->code;
        } else if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (argument == QLatin1String("--frames")) {
            options.frames = true;
        } else if (argument == QLatin1String("--help")) {
            options.help = true;
        } else if (argument == QLatin1String("--version")) {
            options.version = true;
        } else {
            *error = QStringLiteral("unknown option %1").arg(argument);
            return std::nullopt;
        }
    }
    return options;
}

// How long the writes a command started and did not await may take to reach the mouse before the
// program ends without them.
constexpr int SettleLimitMs = 10000;

// Lets every write that was started and not awaited reach the mouse before the program ends: the
// session's tracker knows when the last of them (and the command queues' pumps) has ended. False
// when some were still running at the limit.
bool settle(const WorkTracker &work) {
    if (work.pending() == 0)
        return true;
    OneShot<bool> outcome;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [outcome] { outcome.set(false); });
    limit.start(SettleLimitMs);
    // Kept here, not tracked (the tracker would wait for its own waiter); should the limit come
    // first, it ends with the work, after the program has stopped listening.
    const QCoro::Task<void> waiter = [](QCoro::Task<void> settled,
                                        OneShot<bool> outcome) -> QCoro::Task<void> {
        co_await std::move(settled);
        outcome.set(true);
    }(work.settled(), outcome);
    return QCoro::waitFor(outcome);
}

// The window's instance lock, so that the window and this command never change the mouse or the
// store at once (the window holds it while it runs). Null when another program holds it; when the
// lock cannot be made at all (a folder that cannot be written), the command runs without it, as
// the store then cannot take changes either.
std::unique_ptr<QLockFile> takeWriteLock(const QString &storePath) {
    const QDir folder = QFileInfo(storePath).absoluteDir();
    folder.mkpath(QStringLiteral("."));
    auto lock = std::make_unique<QLockFile>(folder.filePath(LocalStore::InstanceLockFileName));
    lock->setStaleLockTime(0); // a lock left by a copy that crashed is taken over at once
    if (lock->tryLock(0) || lock->error() != QLockFile::LockFailedError)
        return lock;
    return nullptr;
}

// Saved values that could not be read are never shown as no values, and a change the store
// cannot keep is not made at all. Returns Success when the command may run.
int refuseUnusableStore(const LocalStore &store, bool changes, CliOutput &output) {
    QString problem;
    if (!store.savedValuesRead())
        problem = QStringLiteral("cannot read the saved profiles and macros: %1");
    else if (changes && !store.persistent())
        problem = QStringLiteral("nothing was changed, as the change could not be saved: %1");
    if (problem.isEmpty())
        return Success;
    const int code = output.fail(DeviceFailure, problem.arg(store.fileNotUsedBecause()));
    output.finish();
    return code;
}

} // namespace

int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err,
           const CliEnvironment &environment) {
    QString error;
    const std::optional<GlobalOptions> options = parseOptions(arguments, &error);
    CliOutput output(out, err, options && options->json);
    if (!options) {
        const int code = output.fail(BadUsage, error + QStringLiteral(" (see --help)"));
        output.finish();
        return code;
    }
    if (options->version) {
        out << QCoreApplication::applicationVersion() << '\n';
        return Success;
    }
    if (options->command.isEmpty() || (options->help && options->command.isEmpty())) {
        out << Usage << commandSummary();
        out.flush();
        return options->help ? Success : BadUsage;
    }
    if (options->help || options->command.contains(QStringLiteral("--help"))) {
        out << commandHelp(options->command.first());
        out.flush();
        return Success;
    }
    if (!isCommand(options->command.first())) {
        const int code = output.fail(
            BadUsage,
            QStringLiteral("unknown command %1 (see --help)").arg(options->command.first()));
        output.finish();
        return code;
    }

    // Nothing but the command's own words on the output: the program's logs stay quiet unless
    // they are warnings.
    QLoggingCategory::setFilterRules(QStringLiteral("t3orb.*.info=false\nt3orb.*.debug=false"));

    std::shared_ptr<sim::VirtualMouse> virtualMouse;
    QByteArray stateAsLoaded;
    std::unique_ptr<HidBackend> backend;
    if (options->virtualMouse) {
        virtualMouse = std::make_shared<sim::VirtualMouse>();
        if (!options->virtualState.isEmpty() && QFileInfo::exists(options->virtualState)) {
            const BoundedFileRead file =
                readBoundedFile(options->virtualState, MaxVirtualStateBytes);
            QString loadError = file.problem;
            if (!file.ok() || !virtualMouse->loadState(file.bytes, &loadError)) {
                const int code = output.fail(
                    BadUsage, QStringLiteral("cannot read the virtual mouse's state from %1: %2")
                                  .arg(options->virtualState, loadError));
                output.finish();
                return code;
            }
            stateAsLoaded = virtualMouse->saveState();
        }
        auto simulated = std::make_unique<sim::SimBackend>();
        simulated->plug(virtualMouse);
        backend = std::move(simulated);
    } else if (environment.makeBackend) {
        backend = environment.makeBackend();
    } else {
        backend = std::make_unique<HidapiBackend>();
    }
    const auto frames =
        options->frames ? std::make_shared<FrameLog>(&err) : std::shared_ptr<FrameLog>();
    backend = std::make_unique<CliBackend>(std::move(backend), options->device, frames);

    const QString storePath =
        environment.storePath.isEmpty() ? LocalStore::defaultPath() : environment.storePath;
    // Held until the command has ended (the writes it started included).
    std::unique_ptr<QLockFile> writeLock;
    const bool changes = changesState(options->command);
    if (changes) {
        writeLock = takeWriteLock(storePath);
        if (!writeLock) {
            const int code = output.fail(
                DeviceFailure,
                QStringLiteral("T3ORB is running (the window, or another t3orb-cli command that "
                               "changes the mouse): make this change in the window, or try again "
                               "when the other command has ended"));
            output.finish();
            return code;
        }
    }
    LocalStore store(storePath, environment.storeOptions);
    const bool storeChanges = changes && usesStore(options->command);
    if (usesStore(options->command)) {
        if (const int code = refuseUnusableStore(store, storeChanges, output); code != Success)
            return code;
    }
    if (storeChanges)
        output.holdLines();
    // For this run only: the window's language, and the user's choice in the store, stay.
    Translator translator(store);
    translator.useLanguage(options->language);

    int code = Success;
    {
        AppSession session(*backend, store, translator);
        {
            // Where the window stands after a click on the mouse's card, without the automatic
            // connect that follows there: the commands connect when they need the mouse.
            QSignalBlocker quiet(&session.navigation());
            session.navigation().replace(Navigation::withProductName(
                QStringLiteral("/"), deviceDisplayName(QString(), QString())));
        }
        if (!changes)
            session.context().connectSettleMs = 0;
        CliCommandContext command{session, output, options->command, frames.get()};
        code = QCoro::waitFor(runCommand(command));
        if (!settle(session.work()) && code == Success)
            code = output.fail(DeviceFailure,
                               QStringLiteral("the mouse did not take every change within %1 s")
                                   .arg(SettleLimitMs / 1000));
    }
    if (storeChanges && store.unsavedChanges() > 0 && code == Success) {
        output.dropHeldLines();
        code = output.fail(DeviceFailure,
                           QStringLiteral("the change was not saved: %1 (the mouse may have taken "
                                          "it; run the command again once the file can be "
                                          "written)")
                               .arg(store.lastUnsavedReason()));
    }
    // Saved only when it changed: a safe save waits for the disk, which a reading command that a
    // script calls in a loop should not.
    const QByteArray state = virtualMouse ? virtualMouse->saveState() : QByteArray();
    if (virtualMouse && !options->virtualState.isEmpty() && state != stateAsLoaded) {
        QSaveFile file(options->virtualState);
        if (!file.open(QIODevice::WriteOnly) || file.write(state) < 0 || !file.commit())
            code = output.fail(DeviceFailure,
                               QStringLiteral("cannot save the virtual mouse's state to %1: %2")
                                   .arg(options->virtualState, file.errorString()));
    }
    output.finish();
    return code;
}

} // namespace t3orb::cli
