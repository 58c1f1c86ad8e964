#include "host/HistoryBack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace t3orb::host;

TEST(HistoryBack, AltLeftAndTheMouseBackButtonGoBackOnceEach) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    layout->addWidget(field);
    HistoryBack back;
    qApp->installEventFilter(&back);
    QSignalSpy spy(&back, &HistoryBack::backRequested);

    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier); // reaches the parent too, unhandled
    QTest::keyClick(field, Qt::Key_Left);                  // moves the cursor: no going back
    QTest::mouseClick(field, Qt::BackButton);
    QTest::mouseClick(field, Qt::LeftButton);

    EXPECT_EQ(spy.count(), 2);
    qApp->removeEventFilter(&back);
}

namespace {
// A field that takes every key pressed in it, as the key capture fields of the screens do.
class CapturingField : public QLineEdit {
public:
    QList<int> keys;

protected:
    bool event(QEvent *event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};
} // namespace

TEST(HistoryBack, AltLeftBelongsToAFieldThatCapturesKeys) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new CapturingField;
    layout->addWidget(field);
    HistoryBack back;
    qApp->installEventFilter(&back);
    QSignalSpy spy(&back, &HistoryBack::backRequested);

    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    QTest::mouseClick(field, Qt::BackButton);

    EXPECT_TRUE(field->keys.contains(Qt::Key_Left)); // after the Alt key itself
    EXPECT_EQ(spy.count(), 1);                       // the mouse's back button still goes back
    qApp->removeEventFilter(&back);
}
