#pragma once

#include "PanelDialog.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace t3orb {
class Translator;
}

namespace t3orb::ui {

// The question before something that cannot be undone: a frameless dark panel with rounded
// corners, a title (the `tips` text unless given), the message, "Cancel" on the left and the
// accent "Confirm" on the right, and a close cross. Escape, the cross and Cancel all cancel.
class ConfirmDialog : public PanelDialog {
    Q_OBJECT
public:
    ConfirmDialog(Translator &translator, const QString &message, QWidget *parent = nullptr,
                  const QString &title = {});

    void setTitle(const QString &title);
    void setMessage(const QString &message);
    void setConfirmText(const QString &text);
    void setCancelText(const QString &text);
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    // One more answer, placed just left of the confirm button and looking like Cancel. What it
    // does is the caller's: the dialog only closes when the caller says so.
    QPushButton *addButton(const QString &text);
    // Gives every answer button the same fixed width; a delete question's are narrower.
    void setButtonWidth(int pixels);
    static constexpr int DeleteButtonWidth = 100;

    void accept() override;
    void reject() override;

signals:
    void confirmed();
    void cancelled();

private:
    QLabel *m_title;
    QLabel *m_message;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    QHBoxLayout *m_buttons;
    QToolButton *m_close;
};

} // namespace t3orb::ui
