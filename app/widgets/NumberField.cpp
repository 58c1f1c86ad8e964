#include "NumberField.h"

#include "Theme.h"

namespace t3orb::ui {

NumberField::NumberField(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    setFixedHeight(36);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_editing = true;
        emit edited(text);
    });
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
    setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; "
                                 "border-radius: %3px; padding: 0 8px; color: %4; font-size: "
                                 "15px; font-weight: %5; }"
                                 "QLineEdit:focus { border-color: %6; }")
                      .arg(theme::Field.name(), theme::PanelBorder.name())
                      .arg(theme::ControlRadius)
                      .arg(m_emphasised ? theme::Text.name() : theme::TextSoft.name(),
                           m_emphasised ? QStringLiteral("700") : QStringLiteral("400"),
                           theme::Accent.name()));
}

void NumberField::commit() {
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
