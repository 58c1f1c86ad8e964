#pragma once

#include <QWidget>

#include <memory>

namespace t3orb {
class Clock;
class DeviceContext;
class ButtonScreenModel;
} // namespace t3orb

namespace t3orb::ui {

class AssignmentPanel;
class ButtonPicture;
class ConfirmDialog;

// The "mousekey" tab: the assignment panel on the left, the mouse picture with its hotspots on
// the right. It shows ButtonScreenModel's state, forwards clicks, drops and keys to it, and shows
// the notices it gives. Ctrl+Z undoes the last change to a button.
class ButtonScreen : public QWidget {
    Q_OBJECT
public:
    // `clock` times the search delay; the system clock when none is given.
    explicit ButtonScreen(DeviceContext &context, std::shared_ptr<Clock> clock = {},
                          QWidget *parent = nullptr);

    ButtonScreenModel &model() const { return *m_model; }
    AssignmentPanel *panel() const { return m_panel; }
    ButtonPicture *picture() const { return m_picture; }
    // The question before restoring every button, while it shows.
    ConfirmDialog *restoreAllDialog() const { return m_confirm; }

private:
    void askRestoreAll();
    void retranslate();
    void refresh();

    DeviceContext &m_context;
    ButtonScreenModel *m_model;
    AssignmentPanel *m_panel;
    ButtonPicture *m_picture;
    ConfirmDialog *m_confirm = nullptr;
};

} // namespace t3orb::ui
