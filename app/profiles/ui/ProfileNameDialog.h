#pragma once

#include "profiles/ProfileNameRules.h"

#include "widgets/PanelDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace t3orb {
class ProfilePanelModel;
class Translator;
} // namespace t3orb

namespace t3orb::ui {

// The dialog that names a new profile or renames one. The model checks every change; the
// create dialog shows its error only once the field has lost the focus while in error (and hides
// it at the next change), the rename dialog shows it at once. OK runs the operation.
class ProfileNameDialog : public PanelDialog {
    Q_OBJECT
public:
    enum class Mode { Create, Rename };

    // `index` is the row being renamed; unused when creating.
    ProfileNameDialog(Mode mode, ProfilePanelModel &model, Translator &translator, int index,
                      QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    QLineEdit *field() const { return m_field; }
    QPushButton *okButton() const { return m_ok; }
    QToolButton *clearButton() const { return m_clear; }
    // The error as shown; empty when none is shown.
    QString shownError() const;
    QString counterText() const;

signals:
    // The operation ran; the panel shows its notice.
    void operationRan();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();
    void keepRoomForErrors(int width);
    void confirm();

    Mode m_mode;
    ProfilePanelModel &m_model;
    Translator &m_translator;
    int m_index;
    ProfileNameNotice m_notice = ProfileNameNotice::None;
    bool m_errorAllowed = false;
    QLineEdit *m_field;
    QToolButton *m_clear;
    QLabel *m_counter;
    QLabel *m_error;
    QPushButton *m_ok;
};

} // namespace t3orb::ui
