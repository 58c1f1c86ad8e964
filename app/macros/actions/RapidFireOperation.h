#pragma once

#include "macros/RapidFireRules.h"

#include <QCoroTask>

namespace t3orb {

class DeviceContext;

namespace rapidfire {

enum class SaveResult {
    Saved,
    NoButtonSelected, // the warning `fireKeySelectFirst`
    LeftButton,       // the error `fireKeyNotLeftBtn`
    ListFull,         // the warning `maxLimit`: no slot left for the rapid-fire macro
    DoesNotFit,       // the error `macroMemoryFull`: nothing changed
    Failed,           // the error `fireKeyConfigFail` (logged)
};

// Gives the selected button the rapid-fire key with these settings. The list keeps exactly one
// rapid-fire macro, in the place of the first it held (or appended); every macro binding follows
// its macro's new position, so buttons already on rapid fire click with the new settings too.
// The list and keys reach the context, the profile and (awaited, macro table first) the mouse;
// then the settings are remembered.
QCoro::Task<SaveResult> save(DeviceContext &context, Settings settings);

} // namespace rapidfire
} // namespace t3orb
