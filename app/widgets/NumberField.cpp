/*
 * Keeps text the user is typing from being replaced by updates. Qt sends textEdited for typing but
 * not for setText, so only typing raises m_editing; commit lowers it, and until then showText does
 * nothing.
 */
#include "NumberField.h"

#include "Theme.h"
#include "ThemeSheets.h"

namespace t3orb::ui {

NumberField::NumberField(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    setFixedHeight(36);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_editing = true;
        emit edited(text);
    });
    // Enter commits an untouched field too, unlike leaving it.
    connect(this, &QLineEdit::returnPressed, this, &NumberField::commit);
    restyle();
}

void NumberField::showText(const QString &text) {
    if (!m_editing && this->text() != text)
        setText(text);
}

void NumberField::setEmphasised(bool emphasised) {
    if (m_emphasised == emphasised)
        return;
    m_emphasised = emphasised;
    restyle();
}

void NumberField::restyle() {
    setStyleSheet(theme::numberFieldStyle(m_emphasised));
}

void NumberField::commit() {
    // Lowered before the signal, so a slot that answers with showText gets its text shown.
    m_editing = false;
    emit committed();
}

void NumberField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    emit focusedIn();
}

void NumberField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // Leaving commits what was typed; leaving an untouched field sends nothing again.
    if (m_editing)
        commit();
}

} // namespace t3orb::ui
