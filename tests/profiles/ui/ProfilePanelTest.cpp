/*
 * Tests the panel through what a user touches: clicks, keys, dialogs, notices and dropped files.
 * The fixture puts the panel in a real window over a connected virtual mouse and replaces the
 * process-wide file pickers with ones that return paths a test sets beforehand. Some tests prepare
 * profiles through the panel's model, act on the widgets, then check the rows, the notices, the
 * files or the mouse. Switches run asynchronously, so tests wait for the model to stop being busy,
 * or slow the mouse down to look at the panel in between.
 */
#include "context/ContextFixture.h"

#include "profiles/actions/ProfilePanelModel.h"
#include "profiles/ui/ProfileNameDialog.h"
#include "profiles/ui/ProfilePanel.h"
#include "profiles/ui/ProfileProgramsDialog.h"
#include "profiles/ui/ProfileRow.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/FileDialogs.h"
#include "widgets/Toast.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using json = nlohmann::ordered_json;

namespace {

// The side panel as the device screens show it, over a connected virtual mouse, in a window of
// its own; files are chosen in a temporary folder instead of the system's dialogs.
struct PanelFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    std::unique_ptr<QWidget> window;
    ui::ProfilePanel *panel = nullptr;
    QString chosenSave, chosenOpen;
    // A copy taken before the constructor body replaces the shared pickers, so that the destructor
    // can put the originals back for later tests.
    ui::FilePickers systemPickers = ui::filePickers();

    PanelFixture() {
        locateMouse();
        EXPECT_TRUE(connect());
        window = std::make_unique<QWidget>();
        window->resize(600, 820);
        // The window owns the panel as its child, so this plain pointer dangles once the window is
        // reset.
        panel = new ui::ProfilePanel(context(), window.get());
        panel->resize(ui::ProfilePanel::Width, 820);
        window->show();
        // setFocus() takes effect only in an active window, and the keyboard tests rely on it.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(spinUntil([&] { return window->windowHandle()->isExposed(); }));
        ui::filePickers().save = [this](QWidget *, const QString &, const QString &) {
            return chosenSave;
        };
        ui::filePickers().open = [this](QWidget *, const QString &) { return chosenOpen; };
        ui::filePickers().fallbackFolder = folder.filePath(QStringLiteral("Downloads"));
    }
    // The window goes first, while the replaced pickers are still in place. The pickers are
    // restored before the members go, since their lambdas capture this fixture. Resetting a window
    // that a test has already closed does nothing.
    ~PanelFixture() {
        window.reset();
        ui::filePickers() = systemPickers;
    }

    ProfilePanelModel &model() { return panel->model(); }
    ui::ProfileRow *row(int i) { return panel->rows().at(i); }
    // Null when no dialog is open and also when the open one is of another kind, so one
    // ASSERT_TRUE covers both.
    ui::ProfileNameDialog *nameDialog() {
        return qobject_cast<ui::ProfileNameDialog *>(panel->openDialog());
    }
    // A notice with a title reads "title: text", one without just "text". Tests compare the whole
    // list, so a leftover or extra notice fails them; closeNotices() clears earlier ones.
    QStringList notices() {
        QStringList texts;
        for (ui::Toast *toast : ui::Toast::shownIn(window.get()))
            texts << (toast->title().isEmpty() ? QString()
                                               : toast->title() + QStringLiteral(": ")) +
                         toast->text();
        return texts;
    }
    void closeNotices() {
        for (ui::Toast *toast : ui::Toast::shownIn(window.get()))
            toast->close();
    }
    // Sends key events rather than calling setText(), so the field's limits and its textEdited
    // signal behave as for a user. The old text is cleared first, which means the dialog also sees
    // an empty name on the way.
    void type(const QString &text) {
        QLineEdit *field = nameDialog()->field();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Only tells the field that it lost the focus. The real focus does not move, so a test can go
    // on typing into the same field.
    void leaveField() {
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(nameDialog()->field(), &leave);
    }
};

TEST(ProfilePanel,
     CreateDialogShowsItsErrorOnlyAfterTheFieldLostTheFocusAndCopiesTheCurrentProfile) {
    PanelFixture f;
    f.model().create(QStringLiteral("A"));
    f.model().create(QStringLiteral("B"));
    QTest::mouseClick(f.row(2), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !f.model().busy(); }));
    // Drops the notices of the setup, so that the creation's notice is the only one in the list
    // compared below.
    f.closeNotices();

    QTest::mouseClick(f.panel->createButton(), Qt::LeftButton);
    ASSERT_TRUE(f.nameDialog());
    EXPECT_FALSE(f.nameDialog()->okButton()->isEnabled()) << "an empty name";
    EXPECT_EQ(f.nameDialog()->counterText(), QStringLiteral("0 / 20"));
    // The dialog keeps its size when an error appears: a window manager may put a frameless
    // window that grows in the screen's corner.
    QCoreApplication::sendPostedEvents();
    const QSize size = f.nameDialog()->size();

    const struct {
        QString name;
        QString error;
    } refused[] = {
        {QStringLiteral("a/b"), QStringLiteral("配置名称不能包含特殊字符")},
        {QStringLiteral("   "), f.translator.t(QStringLiteral("lengthNotAllowEmpty"))},
        {QStringLiteral("B"), f.translator.t(QStringLiteral("haveSameName"))},
    };
    // All three names go through the same dialog. From the second on, the first check also shows
    // that typing hides the error left by the name before.
    for (const auto &c : refused) {
        f.type(c.name);
        EXPECT_TRUE(f.nameDialog()->shownError().isEmpty()) << "not before the field is left";
        EXPECT_FALSE(f.nameDialog()->okButton()->isEnabled()) << c.name.toStdString();
        f.leaveField();
        EXPECT_EQ(f.nameDialog()->shownError(), c.error);
        // Layout changes arrive as posted events; without delivering them the size would be read
        // before the dialog could react to the error.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(f.nameDialog()->size(), size);
    }
    QTest::keyClicks(f.nameDialog()->field(), QStringLiteral("x"));
    EXPECT_TRUE(f.nameDialog()->shownError().isEmpty()) << "hidden again at the next change";

    // Of 25 typed characters the field keeps the first 20.
    f.type(QString(25, QLatin1Char('w')));
    EXPECT_EQ(f.nameDialog()->field()->text().size(), 20);
    EXPECT_EQ(f.nameDialog()->counterText(), QStringLiteral("20 / 20"));

    f.type(QStringLiteral("Work"));
    QTest::mouseClick(f.nameDialog()->okButton(), Qt::LeftButton);
    EXPECT_FALSE(f.panel->openDialog());
    EXPECT_EQ(f.notices(), QStringList{QStringLiteral("Created successfully")});
    ASSERT_EQ(f.panel->rows().size(), 4);
    EXPECT_EQ(f.row(3)->name(), QStringLiteral("Work"));
    EXPECT_FALSE(f.row(3)->isActive());
    EXPECT_TRUE(f.row(2)->isActive());
}

TEST(ProfilePanel, RenameAcceptsSpecialCharactersAndSpacesAndTheOwnNameButNotAnotherProfilesName) {
    PanelFixture f;
    f.model().create(QStringLiteral("A"));
    f.model().create(QStringLiteral("B"));

    f.row(1)->setFocus();
    QTest::keyClick(f.row(1), Qt::Key_F2);
    ASSERT_TRUE(f.nameDialog());
    EXPECT_EQ(f.nameDialog()->field()->text(), QStringLiteral("A"));
    EXPECT_TRUE(f.nameDialog()->okButton()->isEnabled()) << "its own name";
    // Unlike the create dialog, this one shows the error without the field being left, so
    // leaveField() is not called.
    f.type(QStringLiteral("B"));
    EXPECT_EQ(f.nameDialog()->shownError(), f.translator.t(QStringLiteral("isHave")))
        << "shown at once";
    EXPECT_FALSE(f.nameDialog()->okButton()->isEnabled());
    for (const QString &accepted : {QStringLiteral("   "), QStringLiteral("a/b")}) {
        f.type(accepted);
        EXPECT_TRUE(f.nameDialog()->shownError().isEmpty());
        EXPECT_TRUE(f.nameDialog()->okButton()->isEnabled());
    }
    QTest::mouseClick(f.nameDialog()->okButton(), Qt::LeftButton);
    // The loop typed "a/b" last, so that is the name the click confirms.
    EXPECT_EQ(f.row(1)->name(), QStringLiteral("a/b"));
    EXPECT_EQ(f.notices(), QStringList{QStringLiteral("Renamed successfully")});

    // Row 0 cannot be renamed or deleted, from the menu or the keyboard.
    f.row(0)->openMenu();
    const QList<QAction *> actions = f.row(0)->menu()->actions();
    // Actions are found by their position, so a change in the menu's order must be followed here.
    // The refused rename and delete sit at 0 and 3.
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isEnabled()) << "its programs";
    EXPECT_FALSE(actions[3]->isEnabled());
    f.row(0)->menu()->hide();
    f.row(0)->setFocus();
    QTest::keyClick(f.row(0), Qt::Key_F2);
    QTest::keyClick(f.row(0), Qt::Key_Delete);
    EXPECT_FALSE(f.panel->openDialog());
}

TEST(ProfilePanel, DeleteAsksFirstAndRefusesTheActiveProfile) {
    PanelFixture f;
    f.model().create(QStringLiteral("A"));
    f.model().create(QStringLiteral("B"));
    run(f.model().switchTo(2));

    // The active profile is refused before any question is asked: no dialog opens, only a notice
    // appears.
    f.panel->askDelete(2);
    EXPECT_FALSE(f.panel->openDialog());
    EXPECT_EQ(f.notices(), QStringList{f.translator.t(QStringLiteral("noAllowDel"))});
    f.closeNotices();

    f.row(1)->setFocus();
    QTest::keyClick(f.row(1), Qt::Key_Delete);
    auto *question = qobject_cast<ui::ConfirmDialog *>(f.panel->openDialog());
    ASSERT_TRUE(question);
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    // Cancelling keeps all three: the onboard profile, A and B.
    EXPECT_EQ(f.panel->rows().size(), 3);

    f.panel->askDelete(1);
    question = qobject_cast<ui::ConfirmDialog *>(f.panel->openDialog());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("Delete"));
    EXPECT_EQ(question->confirmButton()->width(), 100);
    EXPECT_EQ(question->cancelButton()->width(), 100);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    // With A gone, B moves from row 2 to row 1. It stays active, and the context's index follows
    // it.
    ASSERT_EQ(f.panel->rows().size(), 2);
    EXPECT_EQ(f.row(1)->name(), QStringLiteral("B"));
    EXPECT_TRUE(f.row(1)->isActive());
    EXPECT_EQ(f.context().profileIndex(), 1);
    EXPECT_EQ(f.notices(), QStringList{QStringLiteral("Deleted successfully")});
}

TEST(ProfilePanel, SwitchingByClickOrKeyboardWritesTheProfileAndTheActiveRowSendsNothing) {
    PanelFixture f;
    f.model().create(QStringLiteral("Work"));
    f.context().profile().updateMouseConfig(1, json{{"dpi3_value", 3600}});
    spin(100);

    f.mouse->clearFrames();
    QTest::mouseClick(f.row(0), Qt::LeftButton);
    // That nothing is sent can only be seen by waiting, so this is a fixed time and not a
    // condition.
    spin(500);
    EXPECT_TRUE(f.mouse->receivedReports().isEmpty());

    f.mouse->setLatencyMs(30);
    f.row(0)->setFocus();
    // The arrow key only moves the focus; it takes Return to start the switch.
    QTest::keyClick(f.row(0), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f.row(1));
    QTest::keyClick(f.row(1), Qt::Key_Return);
    EXPECT_TRUE(f.model().busy());
    // Row 0 is not the one being switched to, so the loading state reaches other rows as well.
    EXPECT_TRUE(f.row(0)->accessibleName().endsWith(QStringLiteral(", Loading")));
    QTest::mouseClick(f.row(0), Qt::LeftButton); // ignored while the switch runs
    ASSERT_TRUE(spinUntil([&] { return !f.model().busy(); }));
    EXPECT_TRUE(f.row(1)->isActive());
    EXPECT_EQ(f.mouse->dpiValue(3), 3600);
    // Exactly one switch's commands, in order. Had the click on row 0 been taken, its commands
    // would make this list longer.
    EXPECT_EQ(commandsReceived(*f.mouse), (QList<int>{0x09, 0x0F, 0x21}));
}

TEST(ProfilePanel, APanelClosedDuringASwitchLeavesTheWritesToFinishAlone) {
    PanelFixture f;
    f.model().create(QStringLiteral("Work"));
    // Slow enough that the switch is still running when the window is destroyed.
    f.mouse->setLatencyMs(300);
    QTest::mouseClick(f.row(1), Qt::LeftButton);
    ASSERT_TRUE(f.model().busy());
    // The panel dies with its window, so f.panel, f.model() and f.row() must not be used after
    // this. That is why the wait below is a fixed time rather than a check of busy().
    f.window.reset();
    spin(3000);
    EXPECT_EQ(f.context().profileIndex(), 1);
}

TEST(ProfilePanel, SixProfilesDisableCreateAndImportAndRefuseADrop) {
    PanelFixture f;
    // With the onboard profile these make five, so one more still fits; E is the sixth and turns
    // both buttons off.
    for (const char *name : {"A", "B", "C", "D"})
        f.model().create(QString::fromUtf8(name));
    EXPECT_TRUE(f.panel->createButton()->isEnabled());
    f.model().create(QStringLiteral("E"));
    EXPECT_FALSE(f.panel->createButton()->isEnabled());
    EXPECT_FALSE(f.panel->importButton()->isEnabled());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(f.folder.filePath(QStringLiteral("x.json")))});
    QDragEnterEvent enter(QPoint(10, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // QWidget::event() is protected while QObject::event() is public and virtual, so the cast lets
    // the test call the panel's own handler.
    static_cast<QObject *>(f.panel)->event(&enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST(ProfilePanel, AnExportedFileComesBackByChooserOrDropAndOtherModelsAreRefused) {
    PanelFixture f;
    f.model().create(QStringLiteral("Work"));
    f.model().rename(1, QStringLiteral("a:b")); // only a rename lets such a name in

    // An empty path is what the picker returns when the user cancels.
    f.chosenSave = QString();
    f.panel->exportProfile(1);
    EXPECT_TRUE(QDir(f.folder.path()).entryList({QStringLiteral("*.json")}).isEmpty())
        << "cancel writes nothing";

    // The file name differs from the profile's name on purpose: the import below yields "a:b(1)",
    // so the name comes from the content and not from the file.
    f.chosenSave = f.folder.filePath(QStringLiteral("a_b.json"));
    f.panel->exportProfile(1);
    QFile exported(f.chosenSave);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly)) << f.notices().join(u'|').toStdString();
    const QByteArray content = exported.readAll();
    EXPECT_TRUE(content.startsWith("{\n  \"deviceModel\": \"T3ORB\""));
    // An export to the chosen place succeeds silently; a notice appears only when something went
    // otherwise.
    EXPECT_TRUE(f.notices().isEmpty());

    f.chosenOpen = f.chosenSave;
    QTest::mouseClick(f.panel->importButton(), Qt::LeftButton);
    ASSERT_EQ(f.panel->rows().size(), 3);
    EXPECT_EQ(f.row(2)->name(), QStringLiteral("a:b(1)"));
    EXPECT_EQ(f.notices(), QStringList{QStringLiteral("Imported successfully")});
    f.closeNotices();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(f.chosenSave)});
    // The same file a second time: "a:b" and "a:b(1)" are both taken now, so the copy becomes
    // "a:b(2)".
    QDropEvent drop(QPointF(10, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the panel: the application passes a drop only to the target of a real drag.
    static_cast<QObject *>(f.panel)->event(&drop);
    ASSERT_EQ(f.panel->rows().size(), 4) << f.notices().join(u'|').toStdString();
    EXPECT_EQ(f.row(3)->name(), QStringLiteral("a:b(2)"));
    f.closeNotices();

    QFile other(f.folder.filePath(QStringLiteral("other.json")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The content stays a valid export except for the model name, so the refusal can only come
    // from that.
    other.write(QByteArray(content).replace("\"T3ORB\"", "\"QX9\""));
    other.close();
    f.chosenOpen = other.fileName();
    QTest::mouseClick(f.panel->importButton(), Qt::LeftButton);
    EXPECT_EQ(f.notices(), QStringList{f.translator.t(QStringLiteral("notApplicable"))});
    EXPECT_EQ(f.panel->rows().size(), 4);
}

TEST(ProfilePanel, AnExportThatCannotBeWrittenWhereChosenGoesToTheFallbackFolderAndSaysSo) {
    PanelFixture f;
    // The folders in this path do not exist, so the file cannot be created there.
    f.chosenSave = f.folder.filePath(QStringLiteral("missing/folder/Onboard Profile.json"));
    f.panel->exportProfile(0);
    const QString fallback = f.folder.filePath(QStringLiteral("Downloads/Onboard Profile.json"));
    EXPECT_TRUE(QFile::exists(fallback));
    ASSERT_EQ(f.notices().size(), 1);
    // The notice shows the path with the platform's separators, so the expected text is converted
    // the same way.
    EXPECT_TRUE(f.notices().first().contains(QDir::toNativeSeparators(fallback)));

    // A second one does not overwrite the first.
    f.panel->exportProfile(0);
    // The number goes before the extension, which keeps the file a .json one.
    EXPECT_TRUE(
        QFile::exists(f.folder.filePath(QStringLiteral("Downloads/Onboard Profile (1).json"))));
}

} // namespace

// The row's menu opens the programs of that profile; the dialog shows what the store holds and
// tells why a program cannot be added.
TEST(ProfilePanel, TheProgramsDialogNamesProgramsTurnsFollowingOnAndChoosesTheReturn) {
    PanelFixture f;
    f.model().create(QStringLiteral("Game"));
    f.panel->openProgramsDialog(1);
    auto *dialog = qobject_cast<ui::ProfileProgramsDialog *>(f.panel->openDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->programList()->count(), 0);

    f.chosenOpen = QStringLiteral("/opt/games/shooter");
    dialog->addProgram(QStringLiteral("/opt/games/shooter"));
    // The same program in another case and without its folder. It counts as a duplicate, so the
    // list keeps one entry, and the error repeats the name as it was given.
    dialog->addProgram(QStringLiteral("Shooter"));
    ASSERT_EQ(dialog->programList()->count(), 1);
    EXPECT_EQ(dialog->programList()->item(0)->text(), QStringLiteral("shooter"));
    EXPECT_EQ(dialog->shownError(), QStringLiteral("Shooter already switches to “Game”."));

    // The store refuses: the switch shows what still holds, and the dialog says so.
    f.store.failNextWrites(1);
    dialog->followSwitch()->click();
    EXPECT_FALSE(dialog->followSwitch()->isChecked());
    EXPECT_EQ(dialog->shownError(), f.translator.t(QStringLiteral("notSavedText")));
    // Only one write was set to fail, so the second click is stored.
    dialog->followSwitch()->click();
    EXPECT_TRUE(f.context().profile().followPrograms());

    QComboBox *back = dialog->returnChoice();
    ASSERT_EQ(back->count(), 3) << "the last chosen by hand, then each profile";
    // Entry 0 is the last profile chosen by hand, so profiles start at 1 and entry 2 stands for
    // profile 1. setCurrentIndex() does not emit activated(), which is kept for choices by the
    // user, so the test emits it itself.
    back->setCurrentIndex(2);
    emit back->activated(2);
    EXPECT_TRUE(isReturnProfile(f.context().profile().profiles()[1]));

    // Another profile cannot take the same program.
    f.panel->openProgramsDialog(0);
    // Fetched again, since the earlier pointer belongs to the dialog of profile 1.
    dialog = qobject_cast<ui::ProfileProgramsDialog *>(f.panel->openDialog());
    ASSERT_TRUE(dialog);
    dialog->addProgram(QStringLiteral("shooter"));
    EXPECT_EQ(dialog->programList()->count(), 0);
    // The error names the profile that already has the program.
    EXPECT_TRUE(dialog->shownError().contains(QStringLiteral("Game")));
}
