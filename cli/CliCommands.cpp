#include "CliCommandSet.h"

#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "hid/HidTypes.h"

#include <functional>

namespace t3orb::cli {

namespace {

struct Command {
    const char *name;
    const char *usage;
    const char *summary;
    bool needsMouse;
    // The first arguments after which the command only reads ("list export"), or "*" when it
    // always does: the others change the mouse or the store and must not run beside the window.
    const char *reads;
    // Whether it reads or changes the profiles, macros and settings kept on the computer.
    bool usesStore;
    // The most words the command takes, its name included; 0 when the command checks its own.
    int maxWords;
    std::function<QCoro::Task<int>(CliCommandContext &)> run;
};

const QList<Command> &commands() {
    static const QList<Command> list{
        {"list", "list", "the mice attached, with the address --device takes", false, "*", false, 1,
         listMice},
        {"show", "show", "everything about the mouse: ids, firmware, settings, buttons, profiles",
         true, "*", true, 1, showMouse},
        {"dpi", "dpi set LEVEL VALUE | dpi current LEVEL",
         "change a DPI level's value (rounded and held in range as in the window) or the current "
         "level",
         true, "", true, 0, setDpi},
        {"profile",
         "profile list | create NAME | rename N NAME | delete N | activate N | export N FILE | "
         "import FILE | programs N [add PROGRAM | remove PROGRAM] | follow on|off",
         "the mouse's profiles (N counts from 1; profile 1 is the onboard profile); the programs "
         "whose coming to the front makes a profile active, and whether profiles follow them",
         true, "list export programs:3", true, 0, profileCommand},
        {"set",
         "set rate 125|250|500|1000 | debounce MS | lift-off 1|2 | scroll normal|reversed | "
         "angle-snapping|ripple-control|motion-sync on|off",
         "change a performance setting", true, "", true, 0, setPerformance},
        {"button",
         "button N key NAME | combo ctrl+shift+a | macro NAME [--loop 0|2|3|4] [--repeat N] | "
         "rapid-fire INTERVAL COUNT | disable | default",
         "assign button N (from 1): a function by the name the window shows, a key combination, "
         "a macro (by name or number; a loop mode and repeat count change the macro), the "
         "rapid-fire key (every INTERVAL ms, COUNT clicks or 0 while held; one rapid-fire "
         "setting for all its buttons), nothing, or its default; the left button keeps its click",
         true, "", true, 0, buttonCommand},
        {"reset-buttons", "reset-buttons", "every button back to its default", true, "", true, 1,
         resetButtons},
        {"macro",
         "macro list | export M FILE | export all FILE | import FILE | delete M [M ...] | "
         "bind M BUTTON [--loop 0|2|3|4] [--repeat N]",
         "the macros (M: a name or a number from `macro list`), their files (.json, or a .zip of "
         "all), and binding one to a button",
         true, "list export", true, 0, macroCommand},
        {"factory-reset", "factory-reset --yes",
         "the mouse back to its factory settings (its buttons, DPI levels and every setting)", true,
         "", true, 0, factoryReset},
        {"firmware", "firmware [show] | firmware update FILE",
         "the mouse's firmware version, or an update from an image file (over the cable; the "
         "progress follows the packets)",
         true, "show", false, 0, firmwareCommand},
        {"report", "report [--with-names]",
         "a diagnostic report for bug reports: nothing personal (no serial numbers or paths; the "
         "names of profiles and macros only with --with-names); with --frames it ends with the "
         "last 50 frames",
         false, "*", true, 0, report},
    };
    return list;
}

const Command *find(const QString &name) {
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

} // namespace

std::optional<int> parseNumber(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int usageError(CliCommandContext &c) {
    const Command *command = find(c.words.value(0));
    return c.out.fail(BadUsage, QStringLiteral("usage: t3orb-cli %1")
                                    .arg(QLatin1String(command ? command->usage : "--help")));
}

QString connection(int vendorId) {
    return vendorId == RECEIVER_VENDOR_ID ? QStringLiteral("receiver") : QStringLiteral("cable");
}

QString connection(const DeviceContext &context) {
    return context.connectMode() == WiredMode ? QStringLiteral("cable")
                                              : QStringLiteral("receiver");
}

bool changesState(const QStringList &words) {
    const Command *command = find(words.value(0));
    if (!command || command->reads == QLatin1String("*"))
        return false;
    const QStringList reading = QString::fromLatin1(command->reads).split(u' ', Qt::SkipEmptyParts);
    // A group's command without its action only prints its usage. "programs:3": the action only
    // reads when it has at most three words.
    if (reading.isEmpty())
        return true;
    if (words.size() < 2)
        return false;
    for (const QString &entry : reading) {
        const QString action = entry.section(u':', 0, 0);
        const int readingWords = entry.section(u':', 1).toInt();
        if (action == words[1] && (readingWords == 0 || words.size() <= readingWords))
            return false;
    }
    return true;
}

bool usesStore(const QStringList &words) {
    const Command *command = find(words.value(0));
    return command && command->usesStore;
}

bool isCommand(const QString &name) {
    return find(name) != nullptr;
}

QString commandSummary() {
    QString text;
    for (const Command &command : commands())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(command.name), -8)
                    .arg(QLatin1String(command.summary));
    return text;
}

QString commandHelp(const QString &name) {
    const Command *command = find(name);
    if (!command)
        return commandSummary();
    return QStringLiteral("Usage: t3orb-cli [OPTIONS] %1\n\n%2.\n")
        .arg(QLatin1String(command->usage), QLatin1String(command->summary));
}

// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> runCommand(CliCommandContext &c) {
    const Command *command = find(c.words.value(0));
    if (!command)
        co_return c.out.fail(BadUsage, QStringLiteral("unknown command"));
    // A word the command does not take is a mistake, never something to pass over.
    if (command->maxWords > 0 && c.words.size() > command->maxWords)
        co_return usageError(c);
    if (command->needsMouse) {
        bool connected = false;
        try {
            // Opened under its display name, as a click on its card opens it in the window.
            connected = co_await c.session.context().connectMouse(
                ConnectionLifecycle::deviceFilters(), deviceDisplayName(QString(), QString()));
        } catch (const std::exception &error) {
            co_return c.out.fail(DeviceFailure, QString::fromUtf8(error.what()));
        }
        if (!connected)
            co_return c.out.fail(DeviceFailure,
                                 QStringLiteral("no mouse found (see `t3orb-cli list`)"));
        // The connection holds even when the reads time out; nothing the mouse did not say is
        // shown or changed. A factory reset is the exception: it is what mends a mouse whose
        // record the connect refused, and it reads the record back to tell whether it worked.
        if (!c.session.context().mouseConfigInfo() &&
            QLatin1String(command->name) != QLatin1String("factory-reset"))
            co_return c.out.fail(DeviceFailure,
                                 QStringLiteral("the mouse did not answer (is it switched on, "
                                                "and in range of its receiver?)"));
    }
    co_return co_await command->run(c);
}

} // namespace t3orb::cli
