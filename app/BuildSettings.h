#pragma once

// What this build of the program offers. Screens read these through a small Features value so
// tests can switch a hidden panel on.

namespace t3orb::build {

// Online watch of a mouse behind its receiver, and the offline overlay.
inline constexpr bool ENABLE_2_4G_ONLINE_STATUS = false;
// Used in place of the id the mouse reports, when not empty.
inline constexpr const char *FIXED_DEVICE_ID = "20251124094022";
inline constexpr bool ENABLE_LIGHT_MODE = false;
inline constexpr bool ENABLE_MOVE_LIGHT = false;
inline constexpr bool ENABLE_WAKE_UP = false;
inline constexpr bool ENABLE_SLEEP = false;
inline constexpr bool ENABLE_DPI_COUNT = false;

} // namespace t3orb::build
