#pragma once

#include "BuildSettings.h"

#include <QString>
#include <QUrl>

namespace t3orb {

// What this build offers, as one value the screens and the device context are given. The program
// takes `Features::fromBuild()`; a test switches a hidden panel on by changing a member, without
// a rebuild.
struct Features {
    bool onlineStatus2_4G = build::ENABLE_2_4G_ONLINE_STATUS; // online watch, offline overlay
    bool lightMode = build::ENABLE_LIGHT_MODE;                // the lighting tab
    bool moveLight = build::ENABLE_MOVE_LIGHT;
    bool wakeUp = build::ENABLE_WAKE_UP;
    bool sleep = build::ENABLE_SLEEP;
    bool dpiCount = build::ENABLE_DPI_COUNT;
    // Reported in place of the id the mouse gives, when not empty.
    QString fixedDeviceId = QString::fromLatin1(build::FIXED_DEVICE_ID);
    // Where firmware images are loaded from (empty: the program's folder), and a local image
    // that replaces the built-in one (--firmware-file).
    QUrl firmwareBase;
    QString firmwareFile;

    static Features fromBuild() { return {}; }
};

} // namespace t3orb
