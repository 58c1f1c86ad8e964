/*
 * Turns the program's arguments into a CommandLine for the caller to act on, without printing or
 * exiting itself. Help, version and errors come back as a message with an exit code and exitNow
 * set; otherwise the result holds the chosen options.
 */
#include "CommandLine.h"

#include "HostIdentity.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace t3orb::host {

CommandLine parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(ProductName + QStringLiteral(" configuration utility"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QStringLiteral("Attach a virtual mouse, to try the program without hardware."));
    const QCommandLineOption simulateAfresh(
        QStringLiteral("simulate-afresh"),
        QStringLiteral("Attach the virtual mouse as it left the factory; what was changed on it "
                       "in earlier runs is forgotten."));
    const QCommandLineOption firmwareBase(
        QStringLiteral("firmware-base"),
        QStringLiteral("Load firmware images from URL (http, https or file) instead of the "
                       "program's folder."),
        QStringLiteral("URL"));
    const QCommandLineOption firmwareFile(
        QStringLiteral("firmware-file"),
        QStringLiteral("Update the mouse with the firmware image in FILE (one received from "
                       "support, say) instead of the program's own."),
        QStringLiteral("FILE"));
    const QCommandLineOption replace(
        QStringLiteral("replace"),
        QStringLiteral("Ask a running copy to quit and take its place (after a rebuild, say)."));
    parser.addOptions(
        {help, version, simulate, simulateAfresh, firmwareBase, firmwareFile, replace});

    CommandLine result;
    // Marks the shared result as final and returns a copy, so each early return below needs only a
    // code and a text. Options read before an error stay filled in, so callers must look at
    // exitNow first.
    const auto leave = [&](int code, const QString &message) {
        result.exitNow = true;
        result.exitCode = code;
        result.message = message;
        return result;
    };
    // Without an application object the parser cannot name the program itself.
    QString helpText = parser.helpText();
    if (!arguments.isEmpty())
        helpText.replace(QStringLiteral("<executable_name>"), QFileInfo(arguments[0]).fileName());
    // parse() only reports an error, where process() would print it and end the program. Failing
    // here comes before the help test, so --help beside an unknown option still gives code 2.
    if (!parser.parse(arguments))
        return leave(2, parser.errorText() + QStringLiteral("\n\n") + helpText);
    if (parser.isSet(help))
        return leave(0, helpText);
    if (parser.isSet(version))
        return leave(0, ProductName + u' ' + ProductVersion + u'\n');
    result.simulateAfresh = parser.isSet(simulateAfresh);
    // Starting afresh implies simulating, so --simulate-afresh works on its own.
    result.simulate = parser.isSet(simulate) || result.simulateAfresh;
    result.replace = parser.isSet(replace);
    if (parser.isSet(firmwareBase)) {
        const QString text = parser.value(firmwareBase);
        // Strict mode rejects malformed text instead of repairing it. A plain path such as
        // images/new parses as a relative URL with no scheme, so the scheme test refuses it.
        const QUrl url(text, QUrl::StrictMode);
        const QString scheme = url.scheme();
        if (!url.isValid() || (scheme != u"http" && scheme != u"https" && scheme != u"file"))
            return leave(2, QStringLiteral("--firmware-base needs an http, https or file URL, "
                                           "not \"%1\".\n")
                                .arg(text));
        result.firmwareBase = url;
    }
    if (parser.isSet(firmwareFile)) {
        const QFileInfo file(parser.value(firmwareFile));
        // Refuses folders as well as missing files.
        if (!file.isFile())
            return leave(2, QStringLiteral("--firmware-file needs an existing file, not \"%1\".\n")
                                .arg(parser.value(firmwareFile)));
        // Made absolute now, so a later change of working folder does not matter: new.bin given in
        // /tmp is kept as /tmp/new.bin.
        result.firmwareFile = file.absoluteFilePath();
    }
    return result;
}

} // namespace t3orb::host
