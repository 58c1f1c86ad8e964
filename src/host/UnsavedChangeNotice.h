#pragma once

class QWidget;

namespace t3orb {
class LocalStore;
class Translator;
} // namespace t3orb

namespace t3orb::host {

// From now on, every change the settings file does not take (another program holds it, it can
// only be read, the disk refused the write) is told in `window` by an error notice, one for the
// writes of one action, so that a change never reads as kept when it is not. The notice is in
// the person's language; the store's own reason, with its details, goes to the log. The store
// must outlive the window or be given another handler first; the translator must outlive both.
void tellUnsavedChanges(LocalStore &store, Translator &translator, QWidget *window);

} // namespace t3orb::host
