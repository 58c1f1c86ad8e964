/*
 * Runs the built program's macro and button commands as separate processes, so the result of one
 * command reaches the next only through the files in the test's folder. The first test is one
 * chain in which order matters: positions, button bytes and list sizes follow from the imports,
 * bindings and deletions before them. It checks both sides, loading the saved mouse for its button
 * table and macro events, and reading the program's JSON list. The second test feeds in refused
 * input and ends by checking that no macro was kept.
 */
#include "CliFixture.h"

#include <QFile>

using namespace t3orb;
using namespace t3orb::testing;

namespace {

// Four bytes of button `index` (from 0) in the mouse's table.
QByteArray buttonBytes(const sim::VirtualMouse &mouse, int index) {
    // Button 4 is index 3 and so bytes 12 to 15. A table that is too short yields fewer bytes,
    // which fails the comparison instead of reading past the end.
    return mouse.state().buttons.mid(4 * index, 4);
}

// Returns the full path, ready to be a command argument. The QFile closes as the function returns,
// so the content is on disk before the program starts.
QString writeFile(Cli &cli, const QString &name, const QByteArray &content) {
    const QString path = cli.folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// Jump has three actions but becomes two events in the mouse, because its 40 ms pause is stored
// with the key press. Import order gives the positions: Jump is 0 and Reload is 1.
const QByteArray TwoMacros = R"([
  {"name": "Jump", "type": 2, "actions": [
    {"id": "1", "type": 1, "webCode": "Space", "keyChar": " ", "action": "keydown"},
    {"id": "2", "type": 2, "action": "", "delay": 40},
    {"id": "3", "type": 1, "webCode": "Space", "keyChar": " ", "action": "keyup"}]},
  {"name": "Reload", "type": 2, "actions": [
    {"id": "1", "type": 1, "webCode": "KeyR", "keyChar": "r", "action": "keydown"},
    {"id": "2", "type": 1, "webCode": "KeyR", "keyChar": "r", "action": "keyup"}]}])";

TEST(CliMacros, ImportBindRapidFireExportAndDeleteReachTheMouse) {
    Cli cli;
    EXPECT_EQ(cli.run({QStringLiteral("macro"), QStringLiteral("import"),
                       writeFile(cli, QStringLiteral("two.json"), TwoMacros)}),
              0)
        << cli.err.toStdString();
    EXPECT_TRUE(cli.out.contains(QStringLiteral("Imported successfully x2")));

    // The loop mode and repeat count belong to the macro; the button points at it.
    EXPECT_EQ(cli.run({QStringLiteral("button"), QStringLiteral("4"), QStringLiteral("macro"),
                       QStringLiteral("Jump"), QStringLiteral("--loop"), QStringLiteral("0"),
                       QStringLiteral("--repeat"), QStringLiteral("3")}),
              0)
        << cli.err.toStdString();
    // The second byte is the macro's position, 0 for Jump, and the third equals the repeat count
    // of 3 given above.
    EXPECT_EQ(buttonBytes(*cli.mouse(), 3), QByteArray::fromHex("70000300"));
    EXPECT_EQ(cli.mouse()->macroEvents(0).size(), 2) << "the pause rides on the press";
    EXPECT_EQ(cli.run({QStringLiteral("macro"), QStringLiteral("bind"), QStringLiteral("2"),
                       QStringLiteral("1")}),
              2)
        << "the left button keeps its click";

    // Rapid fire: 25 ms while held, its own macro after the user's.
    EXPECT_EQ(cli.run({QStringLiteral("button"), QStringLiteral("5"), QStringLiteral("rapid-fire"),
                       QStringLiteral("25"), QStringLiteral("0")}),
              0)
        << cli.err.toStdString();
    // Jump and Reload hold positions 0 and 1, so the rapid-fire macro lands at 2, which is the
    // second byte here.
    EXPECT_EQ(buttonBytes(*cli.mouse(), 4), QByteArray::fromHex("70020002"));
    const auto clicks = cli.mouse()->macroEvents(2);
    // Stops the test on a wrong size, since the next line indexes the second event.
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1].delay, 25);

    // Files: one macro by name, all of them as an archive (without the rapid-fire macro).
    const QString single = cli.folder.filePath(QStringLiteral("reload.json"));
    const QString archive = cli.folder.filePath(QStringLiteral("all.zip"));
    const json exported = cli.runJson(
        {QStringLiteral("macro"), QStringLiteral("export"), QStringLiteral("Reload"), single});
    EXPECT_EQ(exported["suggestedName"], "macro_Reload.json");
    // The returned JSON is not needed, but runJson still checks that the command exits with 0.
    cli.runJson(
        {QStringLiteral("macro"), QStringLiteral("export"), QStringLiteral("all"), archive});
    EXPECT_TRUE(QFile::exists(single));
    EXPECT_TRUE(QFile::exists(archive));

    // Deleting Jump gives button 4 its default back and moves the others' positions with it.
    EXPECT_EQ(cli.run({QStringLiteral("macro"), QStringLiteral("delete"), QStringLiteral("Jump")}),
              0)
        << cli.err.toStdString();
    // One load serves both checks below, so they see the same state after the deletion.
    const auto mouse = cli.mouse();
    EXPECT_EQ(buttonBytes(*mouse, 3), QByteArray::fromHex("20080000"));
    // With position 0 gone, Reload moves from 1 to 0 and the rapid-fire macro from 2 to 1. Button
    // 5 must follow, or it would point past the end of the list; its other bytes stay as they
    // were.
    EXPECT_EQ(buttonBytes(*mouse, 4), QByteArray::fromHex("70010002"));
    const json listed = cli.runJson({QStringLiteral("macro"), QStringLiteral("list")});
    ASSERT_EQ(listed["macros"].size(), 2u);
    EXPECT_EQ(listed["macros"][0]["name"], "Reload");
    EXPECT_EQ(listed["macros"][1]["rapidFire"], true);

    // The archive brings Jump back beside the Reload that is there.
    EXPECT_EQ(cli.run({QStringLiteral("macro"), QStringLiteral("import"), archive}), 0)
        << cli.err.toStdString();
    // Two macros were left and the archive adds two, Jump and a second Reload. A name already
    // present is therefore added again, not merged, and a rapid-fire macro in the archive would
    // have made it five.
    EXPECT_EQ(cli.runJson({QStringLiteral("macro"), QStringLiteral("list")})["macros"].size(), 4u);
}

// Two macros of 300 key events each: either fits the macro memory (495 events), both do not.
QByteArray tooManyEvents() {
    // Together the two macros need 600 events. The first would fit alone, so the empty list at the
    // end of the test below also shows that an import is taken whole or not at all.
    QByteArray actions;
    for (int i = 0; i < 300; ++i)
        actions +=
            QByteArray(i ? "," : "") + R"({"id":"k","type":1,"webCode":"KeyA","action":"keydown"})";
    const QByteArray macro = R"({"name":"N","type":2,"actions":[)" + actions + "]}";
    // The copy differs only in its name.
    QByteArray second = macro;
    second.replace(R"("name":"N")", R"("name":"M")");
    return '[' + macro + ',' + second + ']';
}

TEST(CliMacros, BadMacroInputEndsWithTwo) {
    Cli cli;
    // The input files are written while this table is built, before the first command runs, so cli
    // has to be declared above it. The largest file is one byte over 16 MiB.
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{QStringLiteral("macro"), QStringLiteral("delete"), QStringLiteral("Nope")},
         "no macro Nope"},
        {{QStringLiteral("macro"), QStringLiteral("import"),
          writeFile(cli, QStringLiteral("broken.json"), "{not json")},
         "Failed to parse"},
        {{QStringLiteral("macro"), QStringLiteral("import"),
          writeFile(cli, QStringLiteral("notes.txt"), "hello")},
         "not a macro file"},
        {{QStringLiteral("macro"), QStringLiteral("import"),
          writeFile(cli, QStringLiteral("long.json"), tooManyEvents())},
         "These macros do not fit in the mouse's macro memory"},
        {{QStringLiteral("macro"), QStringLiteral("import"),
          writeFile(cli, QStringLiteral("huge.json"), QByteArray(16 * 1024 * 1024 + 1, ' '))},
         "This file is too large to be a macro file."},
        {{QStringLiteral("button"), QStringLiteral("4"), QStringLiteral("macro"),
          QStringLiteral("Nope")},
         "no macro Nope"},
        {{QStringLiteral("button"), QStringLiteral("1"), QStringLiteral("rapid-fire"),
          QStringLiteral("10"), QStringLiteral("1")},
         "The left button cannot be configured as a rapid-fire key"},
        {{QStringLiteral("button"), QStringLiteral("4"), QStringLiteral("rapid-fire"),
          QStringLiteral("fast"), QStringLiteral("1")},
         "usage: t3orb-cli button"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The cases share one home and one mouse, which works because a refused command leaves no
        // macro behind for the next.
        EXPECT_EQ(cli.run(c.arguments), 2);
        EXPECT_TRUE(cli.err.contains(QLatin1String(c.message))) << cli.err.toStdString();
    }
    // Nothing of the refused files was taken, so there is nothing to bind either.
    EXPECT_TRUE(cli.runJson({QStringLiteral("macro"), QStringLiteral("list")})["macros"].empty());
}

} // namespace
