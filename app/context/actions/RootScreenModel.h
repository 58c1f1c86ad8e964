#pragma once

#include "Features.h"

#include <QObject>

namespace t3orb {

class DeviceContext;
class Navigation;

// What fills the window, and the two moves between the home screen and the device screens.
// The root widget shows `page()` and the overlay; the home screen's cards and the top bar's back
// arrow call `openMouse` and `backToHome`.
class RootScreenModel : public QObject {
    Q_OBJECT
public:
    enum class Page { Home, Device };

    RootScreenModel(DeviceContext &context, Navigation &navigation, Features features,
                    QObject *parent = nullptr);

    // The device screens only while a tab, a device name and an open device are all set.
    Page page() const;
    bool offlineOverlayShown() const;

    // A card of the home screen was clicked: the location names the mouse (without a new history
    // entry) and the automatic connect opens it.
    void openMouse(const QString &displayName);
    // The top bar's back arrow: closes the mouse and shows the home screen, without a restart.
    void backToHome();
    // The offline overlay's button: home, and every in-memory state dropped for a fresh start.
    void backToHomeAndRestart();

signals:
    void changed();
    // The screens are to start again at home (the session host does it).
    void restartRequested();

private:
    DeviceContext &m_context;
    Navigation &m_navigation;
    Features m_features;
};

} // namespace t3orb
