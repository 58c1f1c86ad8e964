#include "MainWindow.h"

#include "HostIdentity.h"
#include "HostLogging.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace t3orb::host {

MainWindow::MainWindow(std::function<bool()> canHideToTray, QWidget *parent)
    : QMainWindow(parent), m_canHideToTray(std::move(canHideToTray)) {
    setObjectName(MainWindowLabel);
    setWindowTitle(ProductName);
    setMinimumSize(MinimumSize);
    resize(MinimumSize);

    // Stands in until the screens are built.
    auto *loading = new QLabel(QStringLiteral("Loading..."), this);
    loading->setObjectName(QStringLiteral("loadingText"));
    loading->setAlignment(Qt::AlignCenter);
    setCentralWidget(loading);
}

void MainWindow::showCentred() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void MainWindow::bringForward() {
    show();
    raise();
    activateWindow();
}

void MainWindow::restoreFromTray() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    bringForward();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (m_canHideToTray()) {
        event->ignore();
        hide();
        return;
    }
    qCInfo(lcHost) << "no notification area: closing the window ends the program";
    event->accept();
    emit quitRequested();
}

bool MainWindow::event(QEvent *event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Queued: the frame reaches the screen once the paint cycle has ended.
        QTimer::singleShot(0, this, &MainWindow::firstPainted);
    }
    return handled;
}

} // namespace t3orb::host
