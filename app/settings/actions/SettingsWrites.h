#pragma once

#include "protocol/MouseConfig.h"

#include <QCoroTask>

#include <nlohmann/json_fwd.hpp>

namespace t3orb {

class DeviceContext;

// What the settings screens change on the mouse.

// The one write of the DPI screen: the record replaces the context's, goes into the current
// profile, and is sent to the mouse (started, not awaited; a failure is logged). Without an open
// mouse nothing changes.
void writeMouseConfig(DeviceContext &context, const MouseConfig &config);
// The performance screen's write of a few fields (`patch`: record members and values): reads the
// mouse's configuration so a DPI level changed on the mouse is kept, lays the patch over the
// context's record, stores it in the context and profile, and writes it to the mouse. A failed
// read or write falls back to the context's record with the patch, stored and sent.
QCoro::Task<void> applyConfigPatch(DeviceContext &context, nlohmann::ordered_json patch);
// The lighting effect to the open mouse at once (not awaited; a failure is logged).
void sendLightMode(DeviceContext &context, int effect);

} // namespace t3orb
