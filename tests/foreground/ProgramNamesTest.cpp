/*
 * Table tests for the two helpers that cut a path down to a program's file name and decide whether
 * two paths mean the same program. A failing row prints its own strings, so the row can be found
 * without a debugger.
 */
#include "foreground/ForegroundSource.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using t3orb::programFileName;
using t3orb::sameProgram;

namespace {

// The last separator of either kind decides, even when a path mixes both. A path that ends in a
// separator leaves an empty name, and spaces are kept.
TEST(ForegroundProgramNames, FileNameAfterEitherSeparator) {
    const struct {
        const char *pathOrName;
        const char *fileName;
    } cases[] = {
        {"C:\\Games\\Game.EXE", "Game.EXE"},
        {"/usr/lib/firefox-esr/firefox-esr", "firefox-esr"},
        {"game.exe", "game.exe"},
        {"C:/Mixed\\Folders/Game.exe", "Game.exe"},
        {"D:\\Games\\Mixed/Game.exe", "Game.exe"},
        {"/usr/bin/", ""},
        {"", ""},
        {"/opt/my game/the game.bin", "the game.bin"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(programFileName(QString::fromUtf8(c.pathOrName)), QString::fromUtf8(c.fileName))
            << c.pathOrName;
}

// Folders are ignored but the extension counts, so game.exe and game differ. The accented row
// needs case folding beyond ASCII.
TEST(ForegroundProgramNames, SameProgramComparesFileNamesIgnoringCase) {
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"game.exe", "GAME.EXE", true},
        {"C:\\Games\\Game.exe", "game.exe", true},
        {"C:\\Games\\Game.exe", "/home/me/.wine/drive_c/Games/game.EXE", true},
        {"Ünïcode.exe", "üNÏCODE.EXE", true},
        {"game.exe", "game", false},
        {"game.exe", "other/game.exe.bak", false},
        // An empty name, or a path to a folder, names no program and so matches nothing.
        {"", "", false},
        {"", "game.exe", false},
        {"C:\\Games\\", "D:\\Games\\", false},
        {"/usr/bin/", "", false},
    };
    for (const auto &c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        // Checked both ways round, since the answer must not depend on which name comes first.
        EXPECT_EQ(sameProgram(a, b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(sameProgram(b, a), c.same) << c.b << " / " << c.a;
    }
}

} // namespace
