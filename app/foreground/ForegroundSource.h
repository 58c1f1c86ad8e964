#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace t3orb {

// Tells which programs are in front, as the platform knows it. Programs are named by their
// executable's file name without its folder ("game.exe", "firefox-esr"); compare them with
// sameProgram().
class ForegroundSource : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        FrontWindow,     // programs() is the program of the window in front (or empty)
        RunningPrograms, // programs() is every program that runs (no common way to see the front)
    };

    using QObject::QObject;
    ~ForegroundSource() override = default;

    // Fixed for a source's life, but for one turn: a front-window source that loses its window
    // system becomes a running-programs source, and sends programsChanged().
    virtual Kind kind() const = 0;
    virtual QStringList programs() const = 0;

signals:
    // programs() may have changed. Sent from the event loop, never from inside a call.
    void programsChanged();
};

// The source of this platform and session, chosen at run time: the foreground window's process
// on Windows, the window manager's active window on X11, else the running programs.
std::unique_ptr<ForegroundSource> makeForegroundSource();
// Whether this platform and session say which window is in front (Windows, X11); where they do
// not, the source made is the running programs'.
bool frontWindowKnownHere();

// Every program that runs now, by executable file name, sorted, without repeats; for a person
// to pick one from.
QStringList runningPrograms();

// The file name of a program's path or name ("C:\\Games\\Game.EXE" → "Game.EXE").
QString programFileName(const QString &pathOrName);
// Whether two names or paths name the same program: same file name, letter case ignored.
bool sameProgram(const QString &a, const QString &b);

} // namespace t3orb
