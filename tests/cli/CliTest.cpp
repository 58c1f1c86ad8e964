/*
 * Runs the program's commands one after another against a virtual mouse and checks each from three
 * sides: the exit code, the text or JSON printed, and the mouse's own memory afterwards. Commands
 * in a test share one Cli, so profiles and settings left by one run are what the next one finds,
 * and the order of the calls matters. Exit code 0 means done, 2 a refused request or unreadable
 * input, and 1 a mouse that is not found or whose record is refused. Numbers typed on the command
 * line count from 1 while JSON arrays count from 0, so level 2 is dpiLevels[1].
 */
#include "CliFixture.h"

#include "sim/UpdateInterface.h"

using namespace t3orb;
using namespace t3orb::testing;

namespace {

TEST(Cli, ShowsTheMouseAndChangesADpiLevelWithTheWindowsRoundingAcrossCalls) {
    Cli cli;
    const json shown = cli.runJson({QStringLiteral("show")});
    EXPECT_EQ(shown["deviceName"], "T3ORB");
    EXPECT_EQ(shown["config"]["dpiLevels"].size(), 6u);
    EXPECT_EQ(shown["buttons"].size(), 8u);
    EXPECT_EQ(shown["buttons"][0]["label"], "Left Button");
    EXPECT_EQ(shown["profiles"][0]["name"], "Onboard Profile");
    EXPECT_EQ(shown["macroMemory"]["capacityBytes"], 2048);

    EXPECT_EQ(cli.run({QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("2"),
                       QStringLiteral("2013")}),
              0)
        << cli.err.toStdString();
    // The stored value is read from the mouse rather than computed here, so the test does not
    // depend on the sensor's exact step. It only requires that 2013 was changed, and by no more
    // than 100.
    const int stored = cli.mouse()->dpiValue(2);
    EXPECT_NE(stored, 2013) << "rounded to the sensor's step as the window does";
    EXPECT_NEAR(stored, 2013, 100);
    // A separate run must report the same rounded number, which shows that the change outlived the
    // command that made it.
    EXPECT_EQ(cli.runJson({QStringLiteral("show")})["config"]["dpiLevels"][1], stored);

    EXPECT_EQ(cli.run({QStringLiteral("dpi"), QStringLiteral("current"), QStringLiteral("4")}), 0);
    EXPECT_EQ(cli.mouse()->dpiLevel(), 4);
}

TEST(Cli, ProfilesFollowTheWindowsNameRulesAndSwitchTheMouse) {
    Cli cli;
    EXPECT_EQ(
        cli.run({QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Work")}), 0);
    // The slash makes the name invalid. The Chinese message expected below says that a profile
    // name cannot contain special characters.
    EXPECT_EQ(cli.run({QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("a/b")}),
              2);
    EXPECT_TRUE(cli.err.contains(QStringLiteral("配置名称不能包含特殊字符")));
    // Profile 1 is the onboard profile and cannot be deleted. The refusal also keeps Work at
    // number 2 for the steps below.
    EXPECT_EQ(cli.run({QStringLiteral("profile"), QStringLiteral("delete"), QStringLiteral("1")}),
              2);
    EXPECT_EQ(cli.run({QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("1"),
                       QStringLiteral("1200")}),
              0);

    // Profile 2 was copied before the change: activating it brings its 800 back to the mouse.
    const json activated =
        cli.runJson({QStringLiteral("profile"), QStringLiteral("activate"), QStringLiteral("2")});
    EXPECT_EQ(activated["profiles"][1]["active"], true);
    EXPECT_EQ(cli.mouse()->dpiValue(1), 800);

    const QString file = cli.folder.filePath(QStringLiteral("work.json"));
    EXPECT_EQ(
        cli.run({QStringLiteral("profile"), QStringLiteral("export"), QStringLiteral("2"), file}),
        0);
    // The file carries the name Work, which is still taken by profile 2, so the import is added as
    // a third profile and renamed Work(1) instead of replacing the existing one.
    EXPECT_EQ(cli.run({QStringLiteral("profile"), QStringLiteral("import"), file}), 0);
    const json listed = cli.runJson({QStringLiteral("profile"), QStringLiteral("list")});
    ASSERT_EQ(listed["profiles"].size(), 3u);
    EXPECT_EQ(listed["profiles"][2]["name"], "Work(1)");
}

// The smallest profile file a person can write imports; activating it leaves the mouse working,
// and a mouse whose record the program refuses (DPI 0) is mended by a factory reset.
TEST(Cli, APartialProfileLeavesTheMouseWorkingAndAFactoryResetMendsABrokenOne) {
    Cli cli;
    const QString file = cli.folder.filePath(QStringLiteral("min.json"));
    QFile min(file);
    ASSERT_TRUE(min.open(QIODevice::WriteOnly));
    min.write(R"({"deviceModel":"T3ORB","profileData":{"name":"Min"}})");
    // Closing flushes the buffered bytes to disk; the command opens the file by its path and could
    // otherwise find it empty.
    min.close();
    ASSERT_EQ(cli.run({QStringLiteral("profile"), QStringLiteral("import"), file}), 0)
        << cli.err.toStdString();
    ASSERT_EQ(cli.run({QStringLiteral("profile"), QStringLiteral("activate"), QStringLiteral("2")}),
              0)
        << cli.err.toStdString();
    // Min names no DPI levels and no buttons. The gaps have to be filled with defaults: zeros
    // written in their place would give a DPI of 0, the very record that is refused further down.
    EXPECT_EQ(cli.mouse()->dpiValue(1), 800);
    // Each button takes four bytes, so the first four are button 1, here still the left click.
    EXPECT_EQ(cli.mouse()->state().buttons.left(4), QByteArray::fromHex("20010000"));
    const json shown = cli.runJson({QStringLiteral("show")});
    EXPECT_EQ(shown["config"]["dpiLevels"][0], 800);

    // This object is changed on its own; the next command sees the DPI of 0 only once the saved
    // state has been written to the state file.
    std::unique_ptr<sim::VirtualMouse> broken = cli.mouse();
    broken->setDpiValue(1, 0);
    QFile state(cli.state);
    ASSERT_TRUE(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
    state.write(broken->saveState());
    state.close();
    EXPECT_EQ(cli.run({QStringLiteral("show")}), 1);
    // The reset has to work on a mouse whose configuration cannot be accepted, so it must not
    // depend on the read that has just made show fail.
    EXPECT_EQ(cli.run({QStringLiteral("factory-reset"), QStringLiteral("--yes")}), 0)
        << cli.err.toStdString();
    EXPECT_EQ(cli.mouse()->dpiValue(1), 800);
    EXPECT_EQ(cli.run({QStringLiteral("show")}), 0);
}

TEST(Cli, ButtonsAndPerformanceSettingsGoThroughTheWindowsRules) {
    Cli cli;
    // In the first row 10 is the type of a key combination, 03 is ctrl (01) plus shift (02), and
    // 04 is the keyboard code of A. The row with "middle" and "button" shows that a key name may
    // be spread over several arguments.
    const struct {
        QStringList arguments;
        int code;
        QByteArray button5; // type, code1, code2, code3 of the forward button afterwards
    } cases[] = {
        {{QStringLiteral("button"), QStringLiteral("5"), QStringLiteral("combo"),
          QStringLiteral("ctrl+shift+a")},
         0,
         QByteArray::fromHex("10030400")},
        {{QStringLiteral("button"), QStringLiteral("5"), QStringLiteral("disable")},
         0,
         QByteArray::fromHex("20000000")},
        {{QStringLiteral("button"), QStringLiteral("5"), QStringLiteral("key"),
          QStringLiteral("middle"), QStringLiteral("button")},
         0,
         QByteArray::fromHex("20040000")},
        {{QStringLiteral("button"), QStringLiteral("5"), QStringLiteral("default")},
         0,
         QByteArray::fromHex("20100000")},
        {{QStringLiteral("button"), QStringLiteral("1"), QStringLiteral("disable")},
         2,
         QByteArray::fromHex("20100000")},
        {{QStringLiteral("button"), QStringLiteral("1"), QStringLiteral("key"),
          QStringLiteral("Back")},
         2,
         QByteArray::fromHex("20100000")},
        {{QStringLiteral("button"), QStringLiteral("5"), QStringLiteral("key"),
          QStringLiteral("nothing-like-this")},
         2,
         QByteArray::fromHex("20100000")},
    };
    // The rows build on each other: the refused ones at the end expect 20100000 because the
    // "default" row before them left it there. Moving a row changes what the later ones should
    // expect.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(cli.run(c.arguments), c.code) << cli.err.toStdString();
        // Button 5 starts at byte (5 - 1) * 4 = 16. Comparing as hex text makes a failure
        // readable.
        EXPECT_EQ(cli.mouse()->state().buttons.mid(16, 4).toHex(), c.button5.toHex());
    }
    // Both attempts to take the left click away from button 1 were refused, and neither may have
    // written anything.
    EXPECT_EQ(cli.mouse()->state().buttons.mid(0, 4), QByteArray::fromHex("20010000"));

    EXPECT_EQ(cli.run({QStringLiteral("set"), QStringLiteral("debounce"), QStringLiteral("12")}),
              0);
    EXPECT_EQ(cli.run({QStringLiteral("set"), QStringLiteral("debounce"), QStringLiteral("21")}),
              2);
    EXPECT_EQ(cli.run({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("500")}), 2)
        << "over the cable the rate stays at 1000 Hz";
    EXPECT_EQ(cli.run({QStringLiteral("set"), QStringLiteral("motion-sync"), QStringLiteral("on")}),
              0);
    // Debounce must still be 12: the refused 21 came after it and must leave no trace.
    const json config = cli.runJson({QStringLiteral("show")})["config"];
    EXPECT_EQ(config["debounceMs"], 12);
    EXPECT_EQ(config["motionSync"], true);

    EXPECT_EQ(cli.run({QStringLiteral("factory-reset")}), 2) << "not without --yes";
    EXPECT_EQ(cli.run({QStringLiteral("factory-reset"), QStringLiteral("--yes")}), 0)
        << cli.err.toStdString();
    // Debounce was 12 before the reset, so 8 shows that the default was really written back.
    EXPECT_EQ(cli.runJson({QStringLiteral("show")})["config"]["debounceMs"], 8);
}

TEST(Cli, BadUsageAndAMissingMouseHaveTheirOwnExitCodes) {
    Cli cli;
    // Level 9 lies beyond the six DPI levels and "fast" is no number, so both are usage errors. A
    // device that is not there gives 1 instead, and asking for help counts as success.
    const struct {
        QStringList arguments;
        int code;
    } cases[] = {
        {{QStringLiteral("--bogus")}, 2},
        {{QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("9"), QStringLiteral("800")},
         2},
        {{QStringLiteral("dpi"), QStringLiteral("set"), QStringLiteral("1"),
          QStringLiteral("fast")},
         2},
        {{QStringLiteral("profile"), QStringLiteral("rename"), QStringLiteral("1"),
          QStringLiteral("x")},
         2},
        {{QStringLiteral("--device=nowhere"), QStringLiteral("show")}, 1},
        {{QStringLiteral("dpi"), QStringLiteral("--help")}, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cli.run(c.arguments), c.code) << c.arguments.join(u' ').toStdString();
    }
    // This comes last because the damaged state file would make the later commands of this test
    // fail too.
    QFile broken(cli.state);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();
    EXPECT_EQ(cli.run({QStringLiteral("show")}), 2);
    EXPECT_TRUE(cli.err.contains(QStringLiteral("cannot read the virtual mouse's state")));
}

TEST(Cli, TheReportNamesTheInterfacesAndTheMouseButNothingPersonal) {
    Cli cli;
    // The name is a marker to search for in the report. The profile count of 2 below proves that
    // it was created; without that, its absence would prove nothing.
    cli.run({QStringLiteral("profile"), QStringLiteral("create"), QStringLiteral("Secret plans")});
    const json report = cli.runJson({QStringLiteral("report")});
    ASSERT_EQ(report["interfaces"].size(), 1u);
    EXPECT_EQ(report["interfaces"][0]["vendorId"], 0xA8A4);
    EXPECT_EQ(report["buttons"].size(), 8u);
    EXPECT_EQ(report["interfaces"][0]["permissionDenied"], false);
    EXPECT_EQ(report["answered"], true);
    EXPECT_EQ(report["macroMemory"]["usedBytes"], 68) << "the start table and the empty event";
    EXPECT_EQ(report["profileCount"], 2);
    EXPECT_FALSE(report.contains("frames"));
    // The output holds the latest run only, so these two checks must come before the next command.
    EXPECT_FALSE(cli.out.contains(QStringLiteral("Secret plans")));
    EXPECT_FALSE(cli.out.contains(cli.folder.path()));

    // Asked for: the names, and the frames that went to the mouse and came back, the last 50.
    const json named = cli.runJson(
        {QStringLiteral("--frames"), QStringLiteral("report"), QStringLiteral("--with-names")});
    EXPECT_EQ(named["profiles"][1]["name"], "Secret plans");
    // Stops the test here if there are no frames, since back() on an empty array is undefined.
    ASSERT_FALSE(named["frames"].empty()) << cli.err.toStdString();
    EXPECT_LE(named["frames"].size(), 50u);
    // Lines with "<" came from the mouse and lines with ">" went to it, so the list must end with
    // an answer.
    EXPECT_TRUE(named["frames"].back().get<std::string>().starts_with("< aa "));
    EXPECT_TRUE(cli.err.contains(QStringLiteral("> 55 ")))
        << "--frames also prints them as they pass";
    EXPECT_FALSE(cli.out.contains(cli.folder.path()));
}

TEST(Cli, UpdatesTheFirmwareFromAFileOverTheCable) {
    Cli cli;
    const QString imagePath = cli.folder.filePath(QStringLiteral("t3orb-1.0.9.bin"));
    QFile image(imagePath);
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(sim::UpdateInterface::makeImage(QStringLiteral("1.0.9"), 20000));
    image.close();

    // A missing file is refused as bad input, and the real update afterwards still has to succeed.
    EXPECT_EQ(cli.run({QStringLiteral("firmware"), QStringLiteral("update"),
                       cli.folder.filePath(QStringLiteral("missing.bin"))}),
              2);
    const json before = cli.runJson({QStringLiteral("firmware")});
    EXPECT_EQ(before["cable"], true);

    EXPECT_EQ(cli.run({QStringLiteral("firmware"), QStringLiteral("update"), imagePath}), 0)
        << cli.err.toStdString();
    EXPECT_TRUE(cli.out.contains(QStringLiteral("100 %"))) << cli.out.toStdString();
    // A new run asks for the version, so 1.0.9 must have lasted beyond the update command itself.
    EXPECT_EQ(cli.runJson({QStringLiteral("firmware")})["firmware"], "1.0.9");
}

} // namespace

TEST(Cli, ProfilesNameTheirProgramsAndFollowingIsOneSwitch) {
    Cli cli;
    // Splits at every single space, so no argument in these commands can contain one.
    const auto words = [](const char *text) { return QString::fromLatin1(text).split(u' '); };
    ASSERT_EQ(cli.run(words("profile create Game")), 0);
    json listed = cli.runJson(words("profile programs 2 add C:\\Games\\Shooter.exe"));
    EXPECT_EQ(listed["programs"], json::array({"Shooter.exe"})) << "only the file name is kept";
    ASSERT_EQ(cli.run(words("profile programs 2 add notepad")), 0);
    // Without JSON the programs come one per line in the order they were added, and notepad is
    // kept as typed, with no extension added.
    EXPECT_EQ(cli.out, QStringLiteral("Shooter.exe\nnotepad\n"));

    // One program switches to one profile; unknown names and actions are refused.
    struct Refused {
        const char *command;
        int code;
    };
    for (const Refused &refused :
         {Refused{"profile programs 1 add shooter.EXE", 2},
          Refused{"profile programs 2 remove calc", 2}, Refused{"profile programs 9", 2},
          Refused{"profile programs 2 rename x", 2}, Refused{"profile follow maybe", 2}})
        EXPECT_EQ(cli.run(words(refused.command)), refused.code) << refused.command;
    // Repeats the first refused command because the loop has since overwritten its error text. The
    // names match regardless of case, and the message must say which profile already holds the
    // program.
    EXPECT_EQ(cli.run(words("profile programs 1 add shooter.EXE")), 2);
    EXPECT_TRUE(cli.err.contains(QStringLiteral("Game"))) << cli.err.toStdString();

    // Removal ignores case as well, and must take out only the matching entry.
    EXPECT_EQ(cli.runJson(words("profile programs 2 remove SHOOTER.exe"))["programs"],
              json::array({"notepad"}));
    EXPECT_EQ(cli.runJson(words("profile follow on"))["follow"], true);
    EXPECT_EQ(cli.runJson(words("profile follow off"))["follow"], false);
}
