#pragma once

#include "hid/HidBackend.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace t3orb {
class Translator;
}

namespace t3orb::ui {

// The program's own device chooser: the attached mice that pass the filter, to tick and
// grant. It stands in for the permission prompt of a browser.
class DeviceChooserDialog : public QDialog {
    Q_OBJECT
public:
    DeviceChooserDialog(const HidDeviceList &candidates, Translator &translator,
                        QWidget *parent = nullptr);

    HidDeviceList picked() const;
    QPushButton *confirmButton() const { return m_confirm; }

protected:
    // The window behind dims while the chooser shows, as behind every dialog.
    void showEvent(QShowEvent *event) override;

private:
    HidDeviceList m_candidates;
    QListWidget *m_list;
    QPushButton *m_confirm;
};

// The chooser a backend shows: the dialog over `window`, awaited; nothing picked when the window
// is gone or the user cancels.
DeviceChooser dialogChooser(QWidget *window, Translator &translator);

} // namespace t3orb::ui
