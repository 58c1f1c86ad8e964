/*
 * Sets up the Qt core application and hands the command line to runCli, whose result becomes the
 * process exit code.
 */
#include "cli/CliRun.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ferronix"));
    QCoreApplication::setApplicationName(QStringLiteral("t3orb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(T3ORB_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    // The first entry is the program name.
    arguments.removeFirst();
    return t3orb::cli::runCli(arguments, out, err);
}
