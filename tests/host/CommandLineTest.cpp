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

    const CommandLine missing = parseCommandLine(
        {QStringLiteral("t3orb"), QStringLiteral("--firmware-file"), image + QStringLiteral("x")});
    EXPECT_TRUE(missing.exitNow);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.message.contains(QStringLiteral("--firmware-file")));

    EXPECT_TRUE(parseCommandLine({QStringLiteral("t3orb")}).firmwareFile.isEmpty());
}
