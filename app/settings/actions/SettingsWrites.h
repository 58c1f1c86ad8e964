#pragma once

#include "protocol/MouseConfig.h"

#include <QCoroTask>

#include <nlohmann/json_fwd.hpp>

namespace t3orb {

class DeviceContext;

// What the settings screens change on the mouse.

// Every write here hands its frame to the mouse before the profile is written to disk, in the
// same turn of the event loop: a slow disk never delays the mouse, and the profile holds the
// change whether or not the mouse answers (as the screens show it).

// The one write of the DPI screen: the record is sent to the mouse (started, not awaited; a
// failure is logged), then replaces the context's and goes into the current profile. Without an
// open mouse nothing changes.
void writeMouseConfig(DeviceContext &context, const MouseConfig &config);
// The performance screen's write of a few fields (`patch`: record members and values): reads the
// mouse's configuration so a DPI level changed on the mouse is kept, lays the patch over the
// context's record, writes it to the mouse and stores it in the context and profile. A failed
// read or write falls back to the context's record with the patch, sent and stored.
QCoro::Task<void> applyConfigPatch(DeviceContext &context, nlohmann::ordered_json patch);
// The lighting effect to the open mouse at once (not awaited; a failure is logged).
void sendLightMode(DeviceContext &context, int effect);

} // namespace t3orb
