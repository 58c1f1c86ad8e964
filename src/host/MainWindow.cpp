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
    QCoreApplication::instance()->installEventFilter(this);
}

MainWindow::~MainWindow() {
    QCoreApplication::instance()->removeEventFilter(this);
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

// The first frame is painted by whichever widgets cover the window: the window itself may paint
// nothing of it (an opaque background fills it), so every paint in it counts until the first.
bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        m_painted = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued: the frame reaches the screen once the paint cycle has ended.
        QTimer::singleShot(0, this, &MainWindow::firstPainted);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace t3orb::host
