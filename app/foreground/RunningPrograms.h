#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// How a process is named, shared by the list of running programs and the front-window sources.
namespace t3orb {

// The program a process runs, by the rule of runningPrograms(); empty when the process is gone or
// cannot be seen.
QString programOfProcess(qint64 pid);

// Names sorted with letter case ignored, each once (the first spelling kept), empty ones dropped.
QStringList sortedPrograms(QStringList programs);

#ifdef Q_OS_LINUX
// The same, read from a /proc tree at `procRoot` ("/proc" for the real one).
QString programOfProcessIn(const QString &procRoot, qint64 pid);
QStringList runningProgramsIn(const QString &procRoot);
#endif

} // namespace t3orb
