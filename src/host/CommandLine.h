#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace t3orb::host {

struct CommandLine {
    bool simulate = false;       // attach the virtual mouse instead of real devices
    bool simulateAfresh = false; // ... starting from its factory state, not the saved one
    bool replace = false;        // a running copy quits and this one takes its place
    QUrl firmwareBase;    // where firmware images are loaded from; empty = beside the program
    QString firmwareFile; // a local image the update takes instead of the built-in one
    bool exitNow = false; // --help, --version or a bad argument: leave with `exitCode`
    int exitCode = 0;
    QString message; // what to print before leaving (to stdout when exitCode is 0)
};

// Reads the arguments; needs no application object, so --help and --version work without a
// display. Other arguments (a file handed over by the desktop, say) are accepted and ignored.
CommandLine parseCommandLine(const QStringList &arguments);

} // namespace t3orb::host
