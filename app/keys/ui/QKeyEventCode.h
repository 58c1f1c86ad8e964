#pragma once

#include "keys/KeyEventCode.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace t3orb::keys {

// The code name and key value of a widget's key event, read the way the running platform
// reports scan codes. Header-only so that the core library stays free of Qt Gui.
inline KeyEventCode keyEventCode(const QKeyEvent &event) {
    return keyEventCode(KeyEventInfo{event.key(), event.modifiers(), event.nativeScanCode(),
                                     event.text(), keyPlatformOf(QGuiApplication::platformName())});
}

} // namespace t3orb::keys
