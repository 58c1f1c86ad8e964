#include "keys/KeyEventCode.h"

namespace t3orb::keys {

KeyPlatform keyPlatformOf(QStringView qpaPlatformName) {
    // Both X11 and Wayland pass on the XKB keycode; "wayland" comes with suffixes
    // ("wayland-egl").
    if (qpaPlatformName == u"xcb" || qpaPlatformName.startsWith(u"wayland"))
        return KeyPlatform::Xkb;
    if (qpaPlatformName == u"windows")
        return KeyPlatform::Windows;
    return KeyPlatform::Other;
}

KeyEventCode keyEventCode(const KeyEventInfo &event) {
    QStringView code;
    switch (event.platform) {
    case KeyPlatform::Xkb:
        code = codeOfXkbKeycode(event.nativeScanCode);
        break;
    case KeyPlatform::Windows:
        code = codeOfWindowsScanCode(event.nativeScanCode);
        break;
    case KeyPlatform::Other:
        break;
    }
    // Synthetic events and keys missing from the scan code tables still get a code where the Qt
    // key names one.
    if (code.isEmpty())
        code = codeOfQtKey(event.qtKey, event.modifiers);
    return {code.toString(), keyValueOf(event.qtKey, event.modifiers, event.text)};
}

} // namespace t3orb::keys
