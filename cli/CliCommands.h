#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace t3orb {
class AppSession;
} // namespace t3orb

namespace t3orb::cli {

class CliOutput;
class FrameLog;

struct CliCommandContext {
    AppSession &session;
    CliOutput &out;
    QStringList words;                // the command's name and its arguments
    const FrameLog *frames = nullptr; // with --frames: what was exchanged so far
};

bool isCommand(const QString &name);
// Whether the command line changes the mouse or the local store (and so must not run while the
// window does).
bool changesState(const QStringList &words);
// Whether the command reads or changes what the local store keeps (profiles, macros, settings).
bool usesStore(const QStringList &words);
// One line per command, for --help.
QString commandSummary();
QString commandHelp(const QString &name);

// Runs the command over the session (connecting the mouse where the command needs it) and
// returns the exit code.
QCoro::Task<int> runCommand(CliCommandContext &command);

} // namespace t3orb::cli
