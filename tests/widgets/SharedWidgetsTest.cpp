#include "i18n/Translator.h"
#include "store/LocalStore.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/DropDown.h"
#include "widgets/Painting.h"
#include "widgets/Spinner.h"
#include "widgets/Toast.h"
#include "widgets/ToggleSwitch.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::ui;

namespace {

struct Window {
    QWidget window;
    Window() {
        window.resize(1000, 700);
        window.show();
    }
};

TEST(Toast, StacksAtTheTopCentreAndGoesAwayWhenClosed) {
    Window w;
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
    EXPECT_LE(second->width(), Toast::MaxWidth);
    EXPECT_NEAR(first->x() + first->width() / 2.0, w.window.width() / 2.0, 1.0);
    EXPECT_GT(second->y(), first->geometry().bottom());
    EXPECT_TRUE(first->findChild<QTimer *>()->isActive());

    // Hidden, its time stands still; closed, it is deleted and the next moves up.
    QPointer<Toast> gone = first;
    first->hide();
    EXPECT_FALSE(first->findChild<QTimer *>()->isActive());
    first->QWidget::show();
    const int firstTop = first->y();
    first->findChild<QToolButton *>()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(second->y(), firstTop);
    EXPECT_EQ(Toast::shownIn(&w.window), QList<Toast *>{second});
}

TEST(ConfirmDialog, EscapeCancelsAndConfirmConfirms) {
    QTemporaryDir folder;
    LocalStore store(folder.filePath(QStringLiteral("store.sqlite")));
    Translator translator(store);
    translator.applyLanguage(QStringLiteral("en_US"));
    {
        ConfirmDialog dialog(translator, QStringLiteral("Restore the factory settings?"));
        QSignalSpy cancelled(&dialog, &ConfirmDialog::cancelled);
        QSignalSpy confirmed(&dialog, &ConfirmDialog::confirmed);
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
    EXPECT_LT(dialog.cancelButton()->geometry().right(), leave->x());
    EXPECT_LT(leave->geometry().right(), dialog.confirmButton()->x());
    EXPECT_EQ(leave->minimumSize(), dialog.cancelButton()->minimumSize());
    EXPECT_EQ(leave->accessibleName(), QStringLiteral("Leave without saving"));
    QTest::mouseClick(leave, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(cancelled.count() + confirmed.count(), 0);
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
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF outline = drawBorderedRect(painter, image.rect(), 4, fill,
                                                withBorder ? border : QColor(Qt::transparent));
        painter.end();
        EXPECT_EQ(outline, QRectF(0.5, 0.5, 39, 19));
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
        dropDown->setCurrentIndex(-1);
        EXPECT_EQ(dropDown->shownText(), QStringLiteral("Effect 0"));
        dropDown->setCurrentIndex(3);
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
            EXPECT_GE(popup->height(), itemsHeight);
        }
        EXPECT_EQ(dropDown->list()->item(3)->foreground().color(), QColor(0x00, 0x66, 0xFF));
        EXPECT_NE(dropDown->list()->item(2)->foreground().color(), QColor(0x00, 0x66, 0xFF));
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
    w.window.hide();
    EXPECT_FALSE(spinner->isSpinning());

    // A hidden switch jumps to its state; Enter flips it like a click.
    auto *toggle = new ToggleSwitch(&w.window);
    toggle->setChecked(true);
    EXPECT_EQ(toggle->knob(), 1.0);
    w.window.show();
    QSignalSpy clicked(toggle, &QAbstractButton::clicked);
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(toggle->isChecked());
}

} // namespace
