#pragma once

class QWidget;

namespace t3orb {
class LocalStore;
}

namespace t3orb::host {

// From now on, every change the settings file does not take (another program holds it, it can
// only be read, the disk refused the write) is told in `window` by an error notice, one for the
// writes of one action, so that a change never reads as kept when it is not. The store must
// outlive the window or be given another handler first.
void tellUnsavedChanges(LocalStore &store, QWidget *window);

} // namespace t3orb::host
