#pragma once

#include <QCoroTask>

#include <nlohmann/json_fwd.hpp>

namespace t3orb {

class DeviceContext;

// Takes the profile's configuration and buttons, made whole and valid over the layout's defaults
// (profiles/ProfileForMouse.h), into the context, and, with a mouse open, starts writing the
// buttons, the configuration and the lighting in that order (the queue keeps it). The task ends
// when all three writes have ended; a failed write is logged, never thrown.
QCoro::Task<void> loadCustomProfile(DeviceContext &context, nlohmann::ordered_json profile);

} // namespace t3orb
