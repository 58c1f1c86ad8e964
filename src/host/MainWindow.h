#pragma once

#include <QMainWindow>

#include <functional>

namespace t3orb::host {

// The one main window, "main". Closing it hides it to the tray; where the desktop has no
// notification area that would strand the user, so there closing quits instead.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize MinimumSize{1530, 865};

    // `canHideToTray` is asked at each close request, as a tray host can come and go.
    explicit MainWindow(std::function<bool()> canHideToTray, QWidget *parent = nullptr);
    ~MainWindow() override;

    // First show: minimum size, centred on the screen.
    void showCentred();
    // A second launch: show and focus.
    void bringForward();
    // A tray left click: un-minimize, show, focus.
    void restoreFromTray();

signals:
    void quitRequested();
    // After the window's first frame was painted.
    void firstPainted();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> m_canHideToTray;
    bool m_painted = false;
};

} // namespace t3orb::host
