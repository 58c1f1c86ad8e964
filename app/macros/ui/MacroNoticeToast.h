#pragma once

#include "macros/MacroNotice.h"
#include "widgets/Toast.h"

namespace t3orb::ui {

// How the macro tabs show a notice of their models.
inline Toast::Kind toastKind(MacroNotice::Kind kind) {
    switch (kind) {
    case MacroNotice::Kind::Success:
        return Toast::Kind::Success;
    case MacroNotice::Kind::Error:
        return Toast::Kind::Error;
    case MacroNotice::Kind::Warning:
        return Toast::Kind::Warning;
    case MacroNotice::Kind::Info:
        break;
    }
    return Toast::Kind::Info;
}

} // namespace t3orb::ui
