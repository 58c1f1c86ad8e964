/*
 * Tests widgets through what a user or a screen reader meets: geometry, visibility, grabbed
 * pixels, signals and the effect of simulated keys and clicks. Most tests own a shown Window and
 * parent their widgets to it, so these go when the test ends. No event loop runs in between, so a
 * test that waits for a deferred deletion or other queued work has to run those events itself. The
 * dialog tests also need a translator, which reads from a store in a temporary folder and is set
 * to en_US to make the translated texts predictable.
 */
#include "i18n/Translator.h"
#include "store/LocalStore.h"
#include "widgets/CentredField.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/DialogBackdrop.h"
#include "widgets/DropDown.h"
#include "widgets/KeyboardFocusLook.h"
#include "widgets/Painting.h"
#include "widgets/SideScroll.h"
#include "widgets/Spinner.h"
#include "widgets/Toast.h"
#include "widgets/ToggleSwitch.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace t3orb;
using namespace t3orb::ui;

namespace {

// The window is shown at once because a child counts as visible only while its window is.
// Positions checked in the tests follow from the 1000 by 700 size.
struct Window {
    QWidget window;
    Window() {
        window.resize(1000, 700);
        window.show();
    }
};

TEST(Toast, StacksAtTheTopCentreAndGoesAwayWhenClosed) {
    Window w;
    // The first toast is asked for from a nested widget and the second from the window itself;
    // both have to end up in one stack on the window.
    QWidget *deep = new QWidget(&w.window);
    Toast *first =
        Toast::show(deep, Notice{Notice::Kind::Success, QStringLiteral("The profile was saved."),
                                 3000, QStringLiteral("Saved")});
    Toast *second = Toast::show(
        &w.window,
        Notice{Notice::Kind::Error,
               QStringLiteral("A long text that wraps onto a second line inside the notice, "
                              "which may never be wider than its limit."),
               3000, QStringLiteral("Failed")});
    ASSERT_EQ(first->parentWidget(), &w.window);
    // A screen reader hears it as an alert with its title and text.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(first);
    EXPECT_EQ(spoken->role(), QAccessible::AlertMessage);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Saved: The profile was saved."));
    EXPECT_LE(second->width(), Toast::MaxWidth);
    // Whole-pixel positions cannot always centre exactly: a toast 301 wide at x 349 has its middle
    // at 499.5 in a window whose middle is 500.
    EXPECT_NEAR(first->x() + first->width() / 2.0, w.window.width() / 2.0, 1.0);
    EXPECT_GT(second->y(), first->geometry().bottom());
    EXPECT_TRUE(first->findChild<QTimer *>()->isActive());

    // Hidden, its time stands still; closed, it is deleted and the next moves up.
    QPointer<Toast> gone = first;
    first->hide();
    EXPECT_FALSE(first->findChild<QTimer *>()->isActive());
    // Toast's own static show() hides the one it inherits, so the base class has to be named to
    // bring a hidden toast back.
    first->QWidget::show();
    // Read while the first toast still exists; it is the place the second must take over.
    const int firstTop = first->y();
    first->findChild<QToolButton *>()->click();
    // While no event loop is running, processEvents() leaves deferred deletions waiting, so they
    // are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(second->y(), firstTop);
    EXPECT_EQ(Toast::shownIn(&w.window), QList<Toast *>{second});
}

TEST(ConfirmDialog, EscapeCancelsAndConfirmConfirms) {
    // Declared before the store, so the folder is removed only after the store has been destroyed.
    QTemporaryDir folder;
    LocalStore store(folder.filePath(QStringLiteral("store.sqlite")));
    Translator translator(store);
    translator.applyLanguage(QStringLiteral("en_US"));
    {
        ConfirmDialog dialog(translator, QStringLiteral("Restore the factory settings?"));
        QSignalSpy cancelled(&dialog, &ConfirmDialog::cancelled);
        QSignalSpy confirmed(&dialog, &ConfirmDialog::confirmed);
        // Shown instead of executed: exec() would not return until the dialog closed, and the key
        // could not be sent.
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_EQ(confirmed.count(), 0);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.accessibleName(), QStringLiteral("Tip"));
    }
    ConfirmDialog dialog(translator, QStringLiteral("Delete?"), nullptr, QStringLiteral("Delete"));
    QSignalSpy confirmed(&dialog, &ConfirmDialog::confirmed);
    dialog.show();
    EXPECT_LT(dialog.cancelButton()->x(), dialog.confirmButton()->x());
    // One click has to do both: emit the signal and end the dialog with the accepted result, which
    // can still be read after it has closed.
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ConfirmDialog, AnAddedAnswerSitsBeforeConfirmAndLeavesTheClosingToItsCaller) {
    QTemporaryDir folder;
    LocalStore store(folder.filePath(QStringLiteral("store.sqlite")));
    Translator translator(store);
    translator.applyLanguage(QStringLiteral("en_US"));
    ConfirmDialog dialog(translator, QStringLiteral("Save the macro?"));
    QPushButton *leave = dialog.addButton(QStringLiteral("Leave without saving"));
    QSignalSpy cancelled(&dialog, &ConfirmDialog::cancelled);
    QSignalSpy confirmed(&dialog, &ConfirmDialog::confirmed);
    dialog.show();
    // right() is the last pixel inside a rectangle, so a strict less-than means the buttons do not
    // overlap: one at x 10 and 80 wide ends at 89, and its neighbour may start at 90.
    EXPECT_LT(dialog.cancelButton()->geometry().right(), leave->x());
    EXPECT_LT(leave->geometry().right(), dialog.confirmButton()->x());
    EXPECT_EQ(leave->minimumSize(), dialog.cancelButton()->minimumSize());
    EXPECT_EQ(leave->accessibleName(), QStringLiteral("Leave without saving"));
    QTest::mouseClick(leave, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // Neither count can be negative, so a sum of zero means that neither signal was sent. The
    // added button reports through its own click only, and its caller decides whether the dialog
    // closes.
    EXPECT_EQ(cancelled.count() + confirmed.count(), 0);
}

TEST(Toast, ANoticeForTheTopRightStacksThereApartFromTheCentredOnes) {
    Window w;
    Toast *centred =
        Toast::show(&w.window, Notice{Notice::Kind::Info, QStringLiteral("Saved"), 3000, {}});
    Notice aside{Notice::Kind::Info, QStringLiteral("Pick a button first"), 3000, {}};
    aside.place = Notice::Place::TopRight;
    Toast *right = Toast::show(&w.window, aside);
    Toast *below = Toast::show(&w.window, aside);
    // right() is the last pixel inside, so one is added to get the edge: 976 in this window of
    // 1000, which leaves a margin of 24.
    EXPECT_EQ(right->geometry().right() + 1, w.window.width() - 24);
    EXPECT_EQ(right->y(), centred->y()); // each place starts its own stack at the top
    EXPECT_GT(below->y(), right->geometry().bottom());
    EXPECT_NEAR(centred->geometry().center().x(), w.window.width() / 2, 1);
}

// A dialog dims its window while it shows and takes the dimmed pixels under it for its corners;
// closed, it leaves nothing over the window.
TEST(ConfirmDialog, DimsItsWindowWhileItShows) {
    QTemporaryDir folder;
    LocalStore store(folder.filePath(QStringLiteral("store.sqlite")));
    Translator translator(store);
    translator.applyLanguage(QStringLiteral("en_US"));
    Window w;
    // Searched anew on each call, since a backdrop comes and goes with its dialog and a kept list
    // would hold dead pointers.
    auto backdrops = [&] { return w.window.findChildren<DialogBackdrop *>(); };
    // Each pass makes a new dialog and closes it by one of the two answers, so the count of one
    // also shows that the pass before left no backdrop behind.
    for (const bool confirm : {false, true}) {
        ConfirmDialog dialog(translator, QStringLiteral("Delete?"), &w.window);
        dialog.show();
        ASSERT_EQ(backdrops().size(), 1);
        EXPECT_TRUE(backdrops().first()->isVisible());
        EXPECT_EQ(backdrops().first()->geometry(), w.window.rect());
        QTest::mouseClick(confirm ? dialog.confirmButton() : dialog.cancelButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(backdrops().isEmpty());
    }
    {
        // The third way out: the dialog is destroyed while it still shows, without an answer, and
        // its backdrop has to go all the same.
        auto *deleted = new ConfirmDialog(translator, QStringLiteral("Delete?"), &w.window);
        deleted->show();
        delete deleted;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(backdrops().isEmpty());
    }
}

// A centred field shows its placeholder while empty, also with the focus (a plain centred
// QLineEdit hides it then); the first character replaces it.
TEST(CentredField, ShowsItsPlaceholderUntilTheFirstCharacter) {
    Window w;
    auto *field = new CentredField(&w.window);
    field->setGeometry(10, 10, 300, 40);
    field->show();
    field->setFocus();
    // setFocus() alone only picks the field within its window; hasFocus() turns true once that
    // window is the active one.
    QApplication::setActiveWindow(&w.window);
    ASSERT_TRUE(field->hasFocus());
    // The focused, empty field without a placeholder is the picture to compare with. If the
    // placeholder were hidden by the focus, the next picture would equal this one.
    const QImage blank = field->grab().toImage();
    field->setPlaceholderText(QStringLiteral("Name Macro"));
    const QImage hinted = field->grab().toImage();
    EXPECT_NE(hinted, blank);
    field->setText(QStringLiteral("N"));
    // Takes the placeholder away to get a picture of the typed text alone. Setting it again must
    // then change no pixel.
    field->setPlaceholderText({});
    const QImage typed = field->grab().toImage();
    field->setPlaceholderText(QStringLiteral("Name Macro"));
    EXPECT_EQ(field->grab().toImage(), typed);
}

// The focus look belongs to keyboard focus: Tab gives it, a click takes it away, and focus that
// comes back on its own (a dialog closing) does not bring it.
TEST(KeyboardFocusLook, OnlyKeyboardFocusLooksFocused) {
    // Owned by the test, so the follower stops watching the application when the test ends and
    // later tests run without it.
    std::unique_ptr<QObject> follower(followKeyboardFocusLook(*qApp));
    Window w;
    auto *first = new QPushButton(QStringLiteral("First"), &w.window);
    auto *second = new QPushButton(QStringLiteral("Second"), &w.window);
    second->move(0, 60);
    first->show();
    second->show();
    QApplication::setActiveWindow(&w.window);
    // Tab needs a widget to start from, and this reason counts as neither a key nor a click.
    first->setFocus(Qt::OtherFocusReason);
    // Asks for both the look and the property, so a true result proves the two together. A false
    // one needs only one of them to be off, which is why the property is also read by itself
    // below.
    auto looksFocused = [](QWidget *widget) {
        return showsFocus(*widget) && widget->property("keyFocus").toBool();
    };

    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(looksFocused(second));
    QTest::mouseClick(first, Qt::LeftButton);
    // Makes sure the focus sits on the first button with the mouse as its reason, whatever the
    // click did about focus.
    first->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(looksFocused(first));
    EXPECT_FALSE(second->property("keyFocus").toBool());
    // Qt gives this reason when a window becomes active again, as after a dialog over it has
    // closed.
    second->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(looksFocused(second));
    QTest::keyClick(second, Qt::Key_Backtab);
    EXPECT_TRUE(looksFocused(first));
}

// A row that scrolls sideways shows an arrow at each end where more lies beyond; a click on it
// scrolls that way.
TEST(SideScroll, ArrowsShowWhereMoreLiesAndScrollOnClick) {
    Window w;
    auto *area = new QScrollArea(&w.window);
    area->setGeometry(0, 0, 200, 40);
    // The bar is never seen, but its value and range still hold the scroll position, which the
    // test reads and sets.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    // Of 700 pixels about 200 fit, so at the start nearly 500 lie beyond the right end and none
    // beyond the left.
    content->setFixedSize(700, 40);
    area->setWidget(content);
    makeSideScrolling(area, Qt::black);
    area->show();
    QCoreApplication::processEvents();
    auto arrows = area->viewport()->findChildren<QAbstractButton *>();
    ASSERT_EQ(arrows.size(), 2);
    // findChildren() promises nothing about places on the screen; sorted by x, index 0 is the left
    // arrow and index 1 the right one.
    std::sort(arrows.begin(), arrows.end(),
              [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
    QScrollBar *bar = area->horizontalScrollBar();
    EXPECT_FALSE(arrows[0]->isVisible());
    EXPECT_TRUE(arrows[1]->isVisible());
    arrows[1]->click();
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(arrows[0]->isVisible());
    bar->setValue(bar->maximum());
    EXPECT_FALSE(arrows[1]->isVisible());
    arrows[0]->click();
    EXPECT_LT(bar->value(), bar->maximum());
}

// A bordered rectangle's one-pixel line covers whole pixels: the outermost pixel is the border,
// the next one the fill, nothing blurred across the two. A transparent border draws no line.
TEST(Painting, TheBorderedRectangleLandsOnWholePixels) {
    const QColor fill(0x1A, 0x1A, 0x1A);
    const QColor border(0x26, 0x80, 0x26);
    for (const bool withBorder : {true, false}) {
        QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        // Without antialiasing a line lying across two pixels would still come out sharp, and the
        // test could not tell.
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF outline = drawBorderedRect(painter, image.rect(), 4, fill,
                                                withBorder ? border : QColor(Qt::transparent));
        painter.end();
        // A one-pixel line reaches half a pixel to each side of its outline. At 0.5 it covers
        // pixel 0 exactly; at 0.5 + 39 = 39.5 it covers column 39, the last of the 40.
        EXPECT_EQ(outline, QRectF(0.5, 0.5, 39, 19));
        // The points probed lie in the middle of the top and left edges, clear of the corners
        // rounded by 4, where the colours mix.
        EXPECT_EQ(image.pixelColor(20, 0) == border, withBorder);
        EXPECT_EQ(image.pixelColor(0, 10) == border, withBorder);
        EXPECT_EQ(image.pixelColor(20, 1), fill);
        EXPECT_EQ(image.pixelColor(20, 10), fill);
    }
}

TEST(DropDown, LongListsScrollInsideTheirLimit) {
    for (const int items : {7, 14}) {
        SCOPED_TRACE(items);
        Window w;
        auto *dropDown = new DropDown(&w.window);
        dropDown->setGeometry(20, 20, 240, 40);
        QStringList names;
        for (int i = 0; i < items; ++i)
            names.append(QStringLiteral("Effect %1").arg(i));
        dropDown->setItems(names);
        // With no current item the closed control still shows a text, that of the first item.
        dropDown->setCurrentIndex(-1);
        EXPECT_EQ(dropDown->shownText(), QStringLiteral("Effect 0"));
        dropDown->setCurrentIndex(3);
        // Made after the index was set from code, so it counts only what the keys below cause.
        QSignalSpy activated(dropDown, &DropDown::activated);

        dropDown->setFocus();
        QTest::keyClick(dropDown, Qt::Key_Space);
        ASSERT_TRUE(dropDown->isOpen());
        QWidget *popup = dropDown->list()->window();
        // Up to seven items show whole; more scroll inside the limit.
        const int itemsHeight = items * dropDown->list()->sizeHintForRow(0);
        if (items > DropDown::MaxFullHeightItems) {
            EXPECT_EQ(popup->height(), DropDown::MaxListHeight);
        } else {
            // Only a lower bound, since the popup may add some space around its rows.
            EXPECT_GE(popup->height(), itemsHeight);
        }
        EXPECT_EQ(dropDown->list()->item(3)->foreground().color(), QColor(0x00, 0x66, 0xFF));
        EXPECT_NE(dropDown->list()->item(2)->foreground().color(), QColor(0x00, 0x66, 0xFF));
        // The open list starts on the current item, 3, so one step down and Return choose 4.
        QTest::keyClick(dropDown->list(), Qt::Key_Down);
        QTest::keyClick(dropDown->list(), Qt::Key_Return);
        EXPECT_FALSE(dropDown->isOpen());
        ASSERT_EQ(activated.count(), 1);
        EXPECT_EQ(activated[0][0].toInt(), 4);
        // Only the owner changes the current item.
        EXPECT_EQ(dropDown->currentIndex(), 3);
    }
}

TEST(AnimatedControls, AnimateOnlyWhileVisible) {
    Window w;
    auto *spinner = new Spinner(&w.window);
    spinner->show();
    EXPECT_TRUE(spinner->isSpinning());
    // Only the window is hidden, never the spinner itself, which has to notice that it is no
    // longer visible.
    w.window.hide();
    EXPECT_FALSE(spinner->isSpinning());

    // A hidden switch jumps to its state; Enter flips it like a click.
    auto *toggle = new ToggleSwitch(&w.window);
    toggle->setChecked(true);
    // Read with no events run since the change, so a knob still on its way would show here.
    EXPECT_EQ(toggle->knob(), 1.0);
    w.window.show();
    QSignalSpy clicked(toggle, &QAbstractButton::clicked);
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(toggle->isChecked());
}

} // namespace
