#include "host/HistoryBack.h"

#include <QApplication>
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
