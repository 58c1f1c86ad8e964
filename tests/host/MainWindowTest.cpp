/*
 * Drives the top-level window and the context menu filter through real Qt events. The callable
 * given to the window says whether a notification area exists, and its answer decides what a close
 * does: hide the window, or accept the close and emit the quit signal. The menu filter is separate
 * from the window and works only while it is installed on the application.
 */
#include "host/MainWindow.h"
#include "host/ContextMenuBlocker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using t3orb::host::ContextMenuBlocker;
using t3orb::host::MainWindow;

TEST(MainWindowTest, IsTheFixedSizeMainWindowShowingLoading) {
    MainWindow window([] { return true; });
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.objectName(), QStringLiteral("main"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("FERRONIX T3ORB"));
    EXPECT_EQ(window.size(), QSize(1530, 865));

    // The size is a lower bound, not a lock: 800x600 is raised to 1530x865, while 1700x900 is
    // taken as asked.
    window.resize(800, 600);
    EXPECT_EQ(window.size(), QSize(1530, 865));
    window.resize(1700, 900);
    EXPECT_EQ(window.size(), QSize(1700, 900));

    const auto *loading = window.findChild<QLabel *>(QStringLiteral("loadingText"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), QStringLiteral("Loading..."));
    EXPECT_TRUE(loading->alignment() & Qt::AlignCenter);
}

TEST(MainWindowTest, ClosingHidesToTheTrayAndTheTrayClickRestores) {
    MainWindow window([] { return true; });
    QSignalSpy quit(&window, &MainWindow::quitRequested);
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_FALSE(window.close()); // refused: the window only hides
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(quit.size(), 0);

    // Hiding a minimised window keeps its minimised state, so restoring has to clear that state as
    // well as show the window.
    window.showMinimized();
    window.hide();
    window.restoreFromTray();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
}

TEST(MainWindowTest, WithoutANotificationAreaClosingQuits) {
    bool trayAvailable = false;
    // Captured by reference, so the flip further down reaches the window that already exists.
    MainWindow window([&] { return trayAvailable; });
    QSignalSpy quit(&window, &MainWindow::quitRequested);
    window.showCentred();

    EXPECT_TRUE(window.close());
    EXPECT_EQ(quit.size(), 1);

    // The tray host may start later: from then on closing hides again.
    trayAvailable = true;
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(quit.size(), 1);
}

TEST(MainWindowTest, NoContextMenuOpensAnywhere) {
    MainWindow window([] { return true; });
    auto *field = new QLineEdit(&window); // has a context menu of its own
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy requested(field, &QWidget::customContextMenuRequested);
    window.show();

    // sendEvent delivers at once and passes through the application's event filters, so the signal
    // count can be read right after the call.
    const auto rightClick = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
    };
    rightClick();
    ASSERT_EQ(requested.size(), 1); // without the blocker the menu would open

    ContextMenuBlocker blocker;
    qApp->installEventFilter(&blocker);
    rightClick();
    qApp->removeEventFilter(&blocker);
    // Still 1, the click made before the filter was installed.
    EXPECT_EQ(requested.size(), 1);
}
