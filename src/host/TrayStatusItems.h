#pragma once

namespace t3orb {
class Translator;
class TrayStatus;
} // namespace t3orb

namespace t3orb::host {

class TrayIcon;

// Shows `status` in the tray: its tooltip, its notices as the platform's notifications, and a
// menu item that turns the DPI and polling-rate notices on and off.
void showTrayStatus(TrayIcon &tray, TrayStatus &status, Translator &translator);

} // namespace t3orb::host
