#pragma once

namespace t3orb {
class AppSessionHost;
class Translator;
} // namespace t3orb

namespace t3orb::host {

class TrayIcon;

// The tray menu's profile list: the current mouse's profiles, the active one ticked, to switch
// without opening the window, and the switch that lets the profile follow the program in front.
// The list is read again each time the menu opens.
void addTrayProfiles(TrayIcon &tray, AppSessionHost &sessions, Translator &translator);

} // namespace t3orb::host
