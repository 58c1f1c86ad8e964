#pragma once

#include <QCoroTask>

namespace t3orb {

class DeviceContext;

// Makes profile `index` the active one and writes it to the mouse: the one whole switch behind
// the profile panel's rows, the tray's profile list and the programs in front. Ignored (false)
// while another switch runs, for the active profile and for a position outside the list; the
// task ends when the mouse has the profile or its writes failed.
QCoro::Task<bool> switchProfile(DeviceContext &context, int index);

} // namespace t3orb
