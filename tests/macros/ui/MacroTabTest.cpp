/*
 * Drives the macro tab with clicks, hovering, drags and key presses, then checks what the screen,
 * the stored list and the virtual mouse hold afterwards. A test hands its macros to a TabFixture,
 * whose constructor stores them, connects, opens the window and replaces the file pickers; the
 * destructor puts the pickers back. Binding, deleting and importing finish some time after the
 * click returns, so tests wait with spinUntil before reading the result. The order of rows on the
 * screen can differ from the stored order, which is why names() reads the rows and not the stored
 * list.
 */
#include "context/ContextFixture.h"

#include "macros/MacroJson.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/ZipArchive.h"
#include "macros/actions/MacroTabModel.h"
#include "macros/ui/MacroRow.h"
#include "macros/ui/MacroRowMenu.h"
#include "macros/ui/MacroTab.h"
#include "macros/ui/MemoryMeter.h"
#include "macros/ui/SelectAllBox.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/FileDialogs.h"
#include "widgets/Toast.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The key-up action is a copy of the key-down one, so both share type and key and differ only in
// id and action. The ids derive from the name: "m1" gives "m1-down" and "m1-up". Two actions per
// macro is what the import test counts on the mouse.
Macro namedMacro(const QString &name, int loopMode = 2) {
    MacroAction down;
    down.id = name + QStringLiteral("-down");
    down.type = MacroAction::Key;
    down.webCode = QStringLiteral("KeyA");
    down.action = QStringLiteral("keydown");
    MacroAction up = down;
    up.id = name + QStringLiteral("-up");
    up.action = QStringLiteral("keyup");
    return Macro{name, loopMode, {down, up}, {}, {}, {}};
}

// Names count from zero, so in a fresh list the name tells the position: row 1 shows "m1". The
// tests rely on this to see which macro moved or went away.
MacroList namedMacros(int count) {
    MacroList macros;
    for (int i = 0; i < count; ++i)
        macros.append(namedMacro(QStringLiteral("m%1").arg(i)));
    return macros;
}

// The macro tab in a window of its own over a connected virtual mouse whose stored list is
// `macros`; files are chosen in a temporary folder instead of the system's dialogs.
struct TabFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    std::unique_ptr<QWidget> window;
    ui::MacroTab *tab = nullptr;
    QString chosenSave, chosenOpen, suggested;
    // Copied by the member initializer, before the constructor body replaces the pickers, so the
    // destructor can restore the originals.
    ui::FilePickers systemPickers = ui::filePickers();

    explicit TabFixture(const MacroList &macros) {
        // The list has to be in the store before connecting: nothing later in the constructor
        // hands the macros over.
        store.setValue(QStringLiteral("macro_20251124094022"), macroListToText(macros));
        locateMouse();
        EXPECT_TRUE(connect());
        // Drops the traffic of connecting, so that a later check on received commands is not
        // answered by frames sent before the test acted.
        mouse->clearFrames();
        window = std::make_unique<QWidget>();
        window->resize(360, 820);
        // The window owns the tab as its Qt parent. Resetting the window deletes the tab too, and
        // this pointer must not be used after that.
        tab = new ui::MacroTab(context(), window.get());
        tab->setGeometry(10, 10, 320, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        // windowHandle() is null until the native window exists, so this has to come after show().
        // The tests then start with a window that is really on the screen.
        EXPECT_TRUE(spinUntil([&] { return window->windowHandle()->isExposed(); }));
        // ui::filePickers() hands out one shared object, and these lambdas capture this fixture,
        // so they must not outlive it. A test sets chosenSave or chosenOpen before clicking; left
        // empty, the path stands for a cancelled dialog. The proposed path is kept in suggested
        // even then.
        ui::filePickers().save = [this](QWidget *, const QString &path, const QString &) {
            suggested = path;
            return chosenSave;
        };
        ui::filePickers().open = [this](QWidget *, const QString &) { return chosenOpen; };
        ui::filePickers().fallbackFolder = folder.filePath(QStringLiteral("Downloads"));
    }
    // The window, and the tab with it, goes first, while the context it was built on and the
    // replaced pickers still exist. Tests may already have reset the window; a second reset does
    // nothing.
    ~TabFixture() {
        window.reset();
        ui::filePickers() = systemPickers;
    }

    MacroTabModel &model() { return tab->model(); }
    ui::MacroRow *row(int i) { return tab->rows().at(i); }
    QStringList names() {
        QStringList result;
        for (ui::MacroRow *row : tab->rows())
            result << row->look().name;
        return result;
    }
    QStringList notices() {
        QStringList texts;
        for (ui::Toast *toast : ui::Toast::shownIn(window.get()))
            texts << toast->text();
        return texts;
    }
    void closeNotices() {
        for (ui::Toast *toast : ui::Toast::shownIn(window.get()))
            toast->close();
    }
    // Each button takes four bytes, so index 4 reads bytes 16 to 19. The index must lie within the
    // table, because the bytes are read without a length check. The cast to quint8 keeps values
    // above 0x7f from turning negative.
    QList<int> mouseButton(int index) const {
        const QByteArray bytes = mouse->state().buttons.mid(4 * index, 4);
        return {quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3])};
    }
};

} // namespace

// The store holds 32 macros, but the one marked isFireKey gets no row and does not count towards
// the limit, so the header reads 31/31. Being full blocks adding macros, not exporting them.
TEST(MacroTab, ThirtyOneMacrosBesideTheRapidFireMacroFillTheListAndDisableCreateAndImport) {
    MacroList macros = namedMacros(31);
    Macro fireKey = namedMacro(QStringLiteral("Rapid-Fire Key"), 0);
    fireKey.isFireKey = true;
    // Put in the middle and not at the end, so the tab has to leave it out from between ordinary
    // macros.
    macros.insert(4, fireKey);
    TabFixture f(macros);

    EXPECT_EQ(f.tab->rows().size(), 31);
    EXPECT_FALSE(f.names().contains(QStringLiteral("Rapid-Fire Key")));
    EXPECT_EQ(f.tab->headerLabel()->text(), QStringLiteral("Created by Me (31/31)"));
    EXPECT_FALSE(f.tab->createButton()->isEnabled());
    EXPECT_FALSE(f.tab->importButton()->isEnabled());
    EXPECT_TRUE(f.tab->exportButton()->isEnabled());
    EXPECT_TRUE(f.tab->emptyLabel()->isHidden());
    // The expected number comes from the model, so this checks that the meter shows the model's
    // figure, not how the figure is worked out.
    EXPECT_EQ(f.tab->meter()->text(),
              QStringLiteral("Macro memory: %1 / 2048 bytes").arg(f.model().memoryUse().usedBytes));
}

TEST(MacroTab, AnEmptyListSaysHowToStartAndOffersNoExport) {
    TabFixture f({});
    EXPECT_TRUE(f.tab->rows().isEmpty());
    EXPECT_FALSE(f.tab->emptyLabel()->isHidden());
    EXPECT_FALSE(f.tab->exportButton()->isEnabled());
    EXPECT_TRUE(f.tab->createButton()->isEnabled());
    // A spy records only what is emitted after it is made, so it has to exist before the click.
    QSignalSpy create(f.tab, &ui::MacroTab::createRequested);
    QTest::mouseClick(f.tab->createButton(), Qt::LeftButton);
    EXPECT_EQ(create.size(), 1);
}

TEST(MacroTab, BatchModeSelectsByClickAndSelectAllIsHalfCheckedWithSome) {
    TabFixture f(namedMacros(3));
    EXPECT_TRUE(f.tab->batchBar()->isHidden());
    QTest::mouseClick(f.tab->batchSwitch(), Qt::LeftButton);
    EXPECT_FALSE(f.tab->batchBar()->isHidden());
    EXPECT_EQ(f.tab->batchSwitch()->text(), QStringLiteral("Exit Batch Mode"));
    EXPECT_FALSE(f.tab->deleteSelectedButton()->isEnabled());

    // The point lies on the body of the row, away from its icons. In batch mode a click there
    // selects the row; outside batch mode the same click binds the macro.
    QTest::mouseClick(f.row(1), Qt::LeftButton, {}, QPoint(40, ui::MacroRow::Height / 2));
    EXPECT_EQ(f.tab->selectAllBox()->state(), Qt::PartiallyChecked);
    EXPECT_EQ(f.tab->deleteSelectedButton()->text(), QStringLiteral("Delete (1)"));
    EXPECT_TRUE(f.tab->exportSelectedButton()->isEnabled());
    // From the half-checked state a click selects everything, and the next one clears it. The rows
    // picked below therefore start from an empty selection.
    QTest::mouseClick(f.tab->selectAllBox(), Qt::LeftButton);
    EXPECT_EQ(f.tab->selectAllBox()->state(), Qt::Checked);
    QTest::mouseClick(f.tab->selectAllBox(), Qt::LeftButton);
    EXPECT_EQ(f.tab->selectAllBox()->state(), Qt::Unchecked);

    // Rows 0 and 2 are picked, with a gap between them, so only "m1" may remain after the delete.
    QTest::mouseClick(f.row(0), Qt::LeftButton, {}, QPoint(40, ui::MacroRow::Height / 2));
    QTest::mouseClick(f.row(2), Qt::LeftButton, {}, QPoint(40, ui::MacroRow::Height / 2));
    QTest::mouseClick(f.tab->deleteSelectedButton(), Qt::LeftButton);
    ui::ConfirmDialog *question = f.tab->confirmDialog();
    // Stops the test here if no question came up, since the next line uses the pointer.
    ASSERT_TRUE(question);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    // The delete goes on after the confirming click; its notice marks the end, so the names are
    // read only then.
    EXPECT_TRUE(spinUntil([&] { return !f.notices().isEmpty(); }));
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("m1")});
    EXPECT_EQ(f.notices(), QStringList{QStringLiteral("Deleted successfully")});
    // Leaving batch mode clears what was selected.
    QTest::mouseClick(f.row(0), Qt::LeftButton, {}, QPoint(40, ui::MacroRow::Height / 2));
    QTest::mouseClick(f.tab->batchSwitch(), Qt::LeftButton);
    EXPECT_TRUE(f.model().selection().isEmpty());
}

TEST(MacroTab, AClickBindsTheMacroAndTheLeftButtonIsRefusedWithANotice) {
    TabFixture f(namedMacros(2));
    // Key index 0 is the left button. The click gives a notice and the row does not become active.
    f.context().setSelKeyIndex(0);
    QTest::mouseClick(f.row(1), Qt::LeftButton, {}, QPoint(40, ui::MacroRow::Height / 2));
    EXPECT_TRUE(spinUntil([&] { return !f.notices().isEmpty(); }));
    EXPECT_EQ(f.notices(), QStringList{QStringLiteral("The left button cannot be modified")});
    EXPECT_FALSE(f.row(1)->look().active);

    // The refusal notice has to go first, or the check below that a successful bind shows no
    // notice would find the old one.
    f.closeNotices();
    f.context().setSelKeyIndex(4);
    QTest::mouseClick(f.row(1), Qt::LeftButton, {}, QPoint(40, ui::MacroRow::Height / 2));
    // The wait is on the mouse's own button table, so the bind counts only once it has arrived
    // there. 0x70 is 112, the same number that a dragged row carries as its type.
    EXPECT_TRUE(spinUntil([&] { return f.mouseButton(4) == QList<int>{0x70, 1, 1, 2}; }));
    EXPECT_TRUE(f.row(1)->look().active);
    EXPECT_FALSE(f.row(0)->look().active);
    EXPECT_TRUE(f.notices().isEmpty());

    QSignalSpy edit(f.tab, &ui::MacroTab::editRequested);
    // The edit icon takes the click for itself: the signal carries the position of the row, here
    // 1.
    QTest::mouseClick(f.row(1), Qt::LeftButton, {}, f.row(1)->editIconRect().center());
    ASSERT_EQ(edit.size(), 1);
    EXPECT_EQ(edit.first().first().toInt(), 1);
}

TEST(MacroTab, TheMenuOpensOnHoverAndClosesAfterThePointerLeavesThenDeletesAfterTheQuestion) {
    TabFixture f(namedMacros(3));
    ui::MacroRowMenu *menu = f.tab->rowMenu();
    QTest::mouseMove(f.row(1), f.row(1)->menuIconRect().center());
    // Read straight after the pointer moves, so the difference below covers the delay alone. It is
    // compared for equality, so opening too late fails just as opening too early does.
    qint64 since = f.time.now();
    EXPECT_FALSE(menu->isVisible()) << "not before 80 ms";
    ASSERT_TRUE(spinUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(f.time.now() - since, MacroTabModel::MenuOpenDelayMs);
    EXPECT_EQ(menu->position(), 1);
    // Moving from the icon to the body of the same row already counts as leaving and starts the
    // closing delay.
    QTest::mouseMove(f.row(1), QPoint(40, ui::MacroRow::Height / 2));
    since = f.time.now();
    EXPECT_TRUE(menu->isVisible()) << "still there for 150 ms";
    ASSERT_TRUE(spinUntil([&] { return !menu->isVisible(); }));
    EXPECT_EQ(f.time.now() - since, MacroTabModel::MenuCloseDelayMs);

    QTest::mouseMove(f.row(1), f.row(1)->menuIconRect().center());
    ASSERT_TRUE(spinUntil([&] { return menu->isVisible(); }));
    // Choosing Delete hides the menu at once, without the closing delay, and only asks. Cancelling
    // leaves the three rows as they were.
    QTest::mouseClick(menu->deleteButton(), Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    ui::ConfirmDialog *question = f.tab->confirmDialog();
    ASSERT_TRUE(question);
    QList<QLabel *> labels = question->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
        return label->text() == QStringLiteral("Are you sure you want to deletem1? This cannot be "
                                               "undone. Please proceed with caution");
    }));
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(f.tab->rows().size(), 3);

    // The Delete key on a focused row leads to the same question without the menu; this time it is
    // confirmed.
    f.row(1)->setFocus();
    QTest::keyClick(f.row(1), Qt::Key_Delete);
    ASSERT_TRUE(f.tab->confirmDialog());
    QTest::mouseClick(f.tab->confirmDialog()->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return f.tab->rows().size() == 2; }));
    EXPECT_EQ(f.names(), (QStringList{"m0", "m2"}));
}

TEST(MacroTab, ADraggedRowCarriesBothItemsAndADropOnAnotherRowReordersOnlyTheScreen) {
    TabFixture f(namedMacros(3));
    // The caller owns the data that dragData() returns. The events below only point to it, so it
    // has to outlive them.
    std::unique_ptr<QMimeData> data(f.row(2)->dragData());
    EXPECT_EQ(data->formats(), (QStringList{"keyCode", "macro-reorder"}));
    // Both sides are parsed, so the order of the fields does not matter. For row 2, code1 is its
    // position and keyName its name. The reorder item below is compared byte for byte instead.
    EXPECT_EQ(
        nlohmann::json::parse(data->data("keyCode").toStdString()),
        nlohmann::json::parse(R"({"type":112,"keyName":"m2","code1":2,"code2":0,"code3":2})"));
    EXPECT_EQ(data->data("macro-reorder"), QByteArray(R"({"fromIndex":2})"));

    const QPoint at(40, 10);
    // Events are sent by hand because a real drag would run its own event loop. Qt creates a drag
    // event as not accepted, so an accepted one shows that the row agreed to it.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.row(0), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(f.row(0)->isDropTarget());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.row(0), &drop);
    EXPECT_FALSE(f.row(0)->isDropTarget());
    // Dropping row 2 on row 0 puts "m2" in front and shifts the others down by one. The list in
    // the context, read next, keeps its old order.
    EXPECT_EQ(f.names(), (QStringList{"m2", "m0", "m1"}));
    QStringList stored;
    for (const Macro &macro : f.context().macro().macroList())
        stored << macro.name;
    EXPECT_EQ(stored, (QStringList{"m0", "m1", "m2"}));

    // A plain function from another tab is no reorder.
    QMimeData function;
    // It has the keyCode item but no macro-reorder item, and that is not enough for a row to take
    // it.
    function.setData("keyCode", "{}");
    QDragEnterEvent other(at, Qt::CopyAction, &function, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.row(1), &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST(MacroTab, ExportSavesWhereChosenOrNothingAndImportTakesTheChosenFile) {
    // Neither "/" nor ":" is kept in the file names, so both macros come out as "A_B" and the
    // second needs a number to stay apart.
    TabFixture f({namedMacro(QStringLiteral("A/B")), namedMacro(QStringLiteral("A:B"))});
    // chosenSave is still empty, so this click is a cancelled save: a name is proposed, but no
    // archive is written.
    QTest::mouseClick(f.tab->exportButton(), Qt::LeftButton);
    EXPECT_TRUE(f.suggested.endsWith(QStringLiteral(".zip")));
    EXPECT_TRUE(QFileInfo(f.suggested).fileName().startsWith(QStringLiteral("macros_")));
    EXPECT_TRUE(QDir(f.folder.path()).entryList({"*.zip"}).isEmpty()) << "cancelled";

    f.chosenSave = f.folder.filePath(QStringLiteral("mine.zip"));
    QTest::mouseClick(f.tab->exportButton(), Qt::LeftButton);
    QFile saved(f.chosenSave);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray archive = saved.readAll();
    EXPECT_EQ(ZipReader::open(archive)->names(),
              (QList<QString>{"A_B.json", "A_B (1).json", "manifest.json"}));

    f.chosenOpen = f.chosenSave;
    QTest::mouseClick(f.tab->importButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return !f.notices().isEmpty(); }));
    // The imported names have their "/" and ":" back, so they come from the content of the files
    // and not from the file names. Both clash with macros already in the list and get " (1)".
    EXPECT_EQ(f.names(), (QStringList{"A/B", "A:B", "A/B (1)", "A:B (1)"}));
    EXPECT_EQ(f.notices(), QStringList{QStringLiteral("Imported successfully x2")});
    // Position 3 is the last imported macro, "A:B (1)"; its two events are the key down and key
    // up, so the import has reached the mouse as well.
    EXPECT_EQ(f.mouse->macroEvents(3).size(), 2);
}

// The tab goes away while its write is still on its way to a slow mouse: the write ends without
// it, and later changes of the list and the language reach nothing that is gone.
TEST(MacroTab, LeavingInTheMiddleOfAWriteLeavesNothingBehind) {
    // Runs once for binding and once for deleting, each with a fresh fixture; the trace text tells
    // which one failed.
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "a delete" : "a bind");
        TabFixture f(namedMacros(2));
        // Any index but 0 would do: the left button is refused, and then there would be no write
        // to interrupt.
        f.context().setSelKeyIndex(3);
        // Set only after the fixture has connected, so the delay falls on the write under test.
        f.mouse->setLatencyMs(300);
        if (deleting) {
            f.row(0)->setFocus();
            QTest::keyClick(f.row(0), Qt::Key_Delete);
            ASSERT_TRUE(f.tab->confirmDialog());
            QTest::mouseClick(f.tab->confirmDialog()->confirmButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(f.row(1), Qt::LeftButton, {}, QPoint(40, ui::MacroRow::Height / 2));
        }
        // Deletes the tab right after the click, while the write is still under way. From here on
        // f.tab and its rows must not be touched.
        f.window.reset();

        // The write goes on without the tab: the key table, the last frame, reaches the mouse.
        EXPECT_TRUE(spinUntil([&] { return commandsReceived(*f.mouse).contains(0x09); }));
        // Leaves late replies time to arrive before the list and the language change. There is no
        // expectation after this point: the test passes if nothing calls into the deleted tab.
        spin(3000);
        f.context().macro().setMacroList(namedMacros(1));
        f.translator.applyLanguage(QStringLiteral("de_DE"));
    }
}

TEST(MacroTab, EveryControlIsReachedByTabAndWorksFromTheKeyboard) {
    TabFixture f(namedMacros(3));
    QSignalSpy created(f.tab, &ui::MacroTab::createRequested);
    QSignalSpy edited(f.tab, &ui::MacroTab::editRequested);
    f.tab->createButton()->setFocus();
    QList<QWidget *> visited{f.tab->createButton()};
    // Tab should come back to the first control after seven stops. The limit of 20 ends the loop
    // even if the focus never returns there, and the comparison below then fails.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == visited.first())
            break;
        visited.append(QApplication::focusWidget());
    }
    // The order matters as well as the members. The batch bar is hidden outside batch mode, so its
    // controls are not among the stops.
    const QList<QWidget *> expected{f.tab->createButton(),
                                    f.tab->exportButton(),
                                    f.tab->importButton(),
                                    f.tab->batchSwitch(),
                                    f.row(0),
                                    f.row(1),
                                    f.row(2)};
    EXPECT_EQ(visited, expected);
    for (QWidget *w : visited)
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();

    // Enter acts on the buttons as Space does.
    QTest::keyClick(f.tab->createButton(), Qt::Key_Return);
    EXPECT_EQ(created.size(), 1);
    f.tab->batchSwitch()->setFocus();
    // The Enter key of the keypad has a key code of its own, so it is tried apart from Return
    // above.
    QTest::keyClick(f.tab->batchSwitch(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f.model().batchMode());
    // Leaves batch mode again, so the rows below react to their keys in the normal way.
    f.tab->batchSwitch()->click();

    // A row says which keys it takes, and F2 edits.
    ui::MacroRow *row = f.row(1);
    EXPECT_TRUE(row->accessibleDescription().contains("F2"));
    EXPECT_TRUE(row->toolTip().contains("Alt+Up"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->role(), QAccessible::ListItem);
    row->setFocus();
    QTest::keyClick(row, Qt::Key_F2);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0][0].toInt(), 1);

    // Alt+Up and Alt+Down move the row on the screen; the focus stays with its macro.
    QTest::keyClick(row, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(f.names(), (QStringList{"m1", "m0", "m2"}));
    // The macro "m1" is now in row 0. Rows are fetched by position again after each move, since
    // the earlier pointer need not belong to the same macro any more.
    EXPECT_EQ(QApplication::focusWidget(), f.row(0));
    QTest::keyClick(f.row(0), Qt::Key_Up, Qt::AltModifier); // at the top already
    EXPECT_EQ(f.names(), (QStringList{"m1", "m0", "m2"}));
    // Two steps take "m1" from row 0 to row 1 and then to row 2, so the second key press goes to
    // row 1.
    QTest::keyClick(f.row(0), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(f.row(1), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(f.names(), (QStringList{"m0", "m2", "m1"}));
    EXPECT_EQ(QApplication::focusWidget(), f.row(2));

    // The menu key opens the menu on Export; Down goes to Delete; Escape closes it and gives the
    // focus back to the row.
    ui::MacroRowMenu *menu = f.tab->rowMenu();
    QTest::keyClick(f.row(2), Qt::Key_Menu);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), menu->exportButton());
    QTest::keyClick(menu->exportButton(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), menu->deleteButton());
    QTest::keyClick(menu->deleteButton(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.row(2));
    // Escape on the row closes a menu that is open for it too.
    QTest::keyClick(f.row(2), Qt::Key_Menu);
    // Opening the menu moves the focus into it, so the focus is put back by hand to let the row
    // receive Escape.
    f.row(2)->setFocus();
    QTest::keyClick(f.row(2), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    // Opened again, Enter on Delete asks.
    QTest::keyClick(f.row(2), Qt::Key_Menu);
    QTest::keyClick(menu->exportButton(), Qt::Key_Down);
    // Enter on Delete does what a click on it does: the menu closes and the question appears. It
    // stays unanswered here and goes away with the window.
    QTest::keyClick(menu->deleteButton(), Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(f.tab->confirmDialog());
}
