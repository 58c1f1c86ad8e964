#pragma once

#include "macros/MacroEditRules.h"
#include "widgets/PanelDialog.h"

class QLineEdit;
class QPushButton;

namespace t3orb {
class Translator;
}

namespace t3orb::ui {

class RadioGroup;

// The pointer move's dialog: an amount 0..15 and a direction for each axis, and the delay.
// Typed characters other than digits are dropped and the values held to their ranges as they
// are typed; confirming reports the fields (MacroEditRules builds the move text from them).
class MoveDialog : public PanelDialog {
    Q_OBJECT
public:
    MoveDialog(Translator &translator, const MoveFields &fields, QWidget *parent = nullptr);

    MoveFields fields() const;
    QLineEdit *xField() const { return m_x; }
    QLineEdit *yField() const { return m_y; }
    QLineEdit *delayField() const { return m_delay; }
    RadioGroup *xDirection() const { return m_left; }
    RadioGroup *yDirection() const { return m_up; }
    QPushButton *confirmButton() const { return m_confirm; }

signals:
    void confirmedMove(const t3orb::MoveFields &fields);

private:
    QLineEdit *m_x;
    QLineEdit *m_y;
    QLineEdit *m_delay;
    RadioGroup *m_left;
    RadioGroup *m_up;
    QPushButton *m_confirm;
};

} // namespace t3orb::ui
