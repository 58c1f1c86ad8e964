/*
 * Checks how the command line is parsed into a plain result that tells the caller what to do: the
 * firmware file option, whose path is checked while parsing, and the two simulation switches. Each
 * list passed in begins with the program name, as argv does.
 */
#include "host/CommandLine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace t3orb::host;

TEST(CommandLine, TakesAFirmwareFileOnlyWhenItExists) {
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("from-support.bin"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("image");
    file.close();

    const CommandLine given =
        parseCommandLine({QStringLiteral("t3orb"), QStringLiteral("--firmware-file"), image});
    EXPECT_FALSE(given.exitNow);
    EXPECT_EQ(given.firmwareFile, image);

    // Adding "x" gives a path beside the real file at which nothing exists. The parser does not
    // end the process itself; it hands back exitNow, code 2 and a message that names the option.
    const CommandLine missing = parseCommandLine(
        {QStringLiteral("t3orb"), QStringLiteral("--firmware-file"), image + QStringLiteral("x")});
    EXPECT_TRUE(missing.exitNow);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.message.contains(QStringLiteral("--firmware-file")));

    // An empty path is how a caller sees that the option was not given.
    EXPECT_TRUE(parseCommandLine({QStringLiteral("t3orb")}).firmwareFile.isEmpty());
}

TEST(CommandLine, SimulatesAfreshOnlyWhenAsked) {
    struct Case {
        QStringList arguments;
        bool simulate;
        bool afresh;
    };
    // --simulate-afresh turns simulation on by itself, so afresh never comes without simulate in
    // these rows, and giving both switches is no error.
    const QList<Case> cases{
        {{}, false, false},
        {{QStringLiteral("--simulate")}, true, false},
        {{QStringLiteral("--simulate-afresh")}, true, true},
        {{QStringLiteral("--simulate"), QStringLiteral("--simulate-afresh")}, true, true},
    };
    for (const Case &c : cases) {
        const CommandLine line =
            parseCommandLine(QStringList{QStringLiteral("t3orb")} + c.arguments);
        EXPECT_FALSE(line.exitNow) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.simulate, c.simulate) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.simulateAfresh, c.afresh) << c.arguments.join(u' ').toStdString();
    }
}
