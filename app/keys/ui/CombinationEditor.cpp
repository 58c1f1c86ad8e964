/*
 * Edits a key combination without keeping a copy of it: the modifier toggles, the captured key,
 * clear and Save each call the model, and refresh() reads the result back into the widgets.
 * KeyCaptureField turns key presses into code names and emits them, leaving Tab to move the focus
 * and staying quiet while an input method composes text. retranslate() ends in refresh(), so one
 * call brings both texts and state up to date.
 */
#include "CombinationEditor.h"

#include "keys/ui/QKeyEventCode.h"
#include "widgets/KeepFocus.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr int FieldHeight = 40;

// The one order shared by the buttons and the lookups: m_modifiers[i] belongs to
// modifierOrder()[i]. Changing it moves the buttons on the page as well as their Tab order.
const QList<ButtonScreenModel::Modifier> &modifierOrder() {
    static const QList<ButtonScreenModel::Modifier> order{
        ButtonScreenModel::Modifier::Ctrl, ButtonScreenModel::Modifier::Shift,
        ButtonScreenModel::Modifier::Alt, ButtonScreenModel::Modifier::Win};
    return order;
}

bool isOn(const ButtonScreenModel::Combination &c, ButtonScreenModel::Modifier modifier) {
    switch (modifier) {
    case ButtonScreenModel::Modifier::Ctrl:
        return c.ctrl;
    case ButtonScreenModel::Modifier::Shift:
        return c.shift;
    case ButtonScreenModel::Modifier::Alt:
        return c.alt;
    case ButtonScreenModel::Modifier::Win:
        return c.win;
    }
    return false;
}

QLabel *caption(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setStyleSheet(theme::fieldLabelStyle());
    return label;
}
} // namespace

KeyCaptureField::KeyCaptureField(QWidget *parent) : QLineEdit(parent) {
    setReadOnly(true);
    // Must follow setReadOnly(true), which turns input method support off in a QLineEdit. Without
    // it inputMethodEvent() would not learn of a running composition.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {
// Shift+Tab arrives as Key_Backtab, so both directions need a test.
bool movesFocus(const QKeyEvent &event) {
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}
} // namespace

bool KeyCaptureField::event(QEvent *event) {
    // Accepting the override keeps a shortcut from taking the key before it arrives here.
    if (event->type() == QEvent::ShortcutOverride &&
        !movesFocus(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void KeyCaptureField::keyPressEvent(QKeyEvent *event) {
    if (movesFocus(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepted even when no code comes out of it, so that the key does not travel on to the parent
    // widgets.
    event->accept();
    // Keys pressed during a composition build the unfinished text and must not be taken as the
    // primary key.
    if (m_composing)
        return;
    // A key without a code name gives an empty string; nothing is emitted then and the key
    // captured before stays.
    const keys::KeyEventCode code = keys::keyEventCode(*event);
    if (!code.code.isEmpty())
        emit keyPressed(code.code);
}

void KeyCaptureField::inputMethodEvent(QInputMethodEvent *event) {
    // A composition runs while the input method shows unfinished text.
    m_composing = !event->preeditString().isEmpty();
    // The base class is not called, so committed text is dropped. The committing event carries no
    // unfinished text, which ends the composition and lets key presses through again.
    event->accept();
}

CombinationEditor::CombinationEditor(ButtonScreenModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_tip(new QLabel(this)), m_keyCaption(caption(this)),
      m_previewCaption(caption(this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_tip->setWordWrap(true);
    m_tip->setStyleSheet(theme::tipTextStyle());
    column->addWidget(m_tip);

    auto *flags = new QGridLayout;
    flags->setSpacing(8);
    for (int i = 0; i < modifierOrder().size(); ++i) {
        const Modifier modifier = modifierOrder()[i];
        auto *button = new QPushButton(this);
        button->setFixedHeight(FieldHeight);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, &m_model,
                [this, modifier] { m_model.toggleModifier(modifier); });
        // Two per row: indexes 0 and 1 (Ctrl, Shift) go to row 0, indexes 2 and 3 (Alt, Win) to
        // row 1.
        flags->addWidget(button, i / 2, i % 2);
        m_modifiers.append(button);
    }
    column->addLayout(flags);

    // Made after the modifiers, as they stand on the page: Tab goes in the order widgets were
    // made (modifiers, the key, clear, Save).
    m_key = new KeyCaptureField(this);
    m_preview = new QLineEdit(this);
    m_clear = new QToolButton(m_preview);
    m_save = new QPushButton(this);

    column->addSpacing(4);
    column->addWidget(m_keyCaption);
    m_key->setFixedHeight(FieldHeight);
    m_key->setAlignment(Qt::AlignCenter);
    connect(m_key, &KeyCaptureField::keyPressed, &m_model,
            [this](const QString &code) { m_model.captureKey(code); });
    column->addWidget(m_key);

    column->addSpacing(4);
    column->addWidget(m_previewCaption);
    m_preview->setReadOnly(true);
    m_preview->setFixedHeight(FieldHeight);
    m_preview->setFocusPolicy(Qt::NoFocus);
    // Keeps room at the right for the clear button, which is laid out inside the preview field.
    m_preview->setTextMargins(0, 0, 32, 0);
    m_clear->setText(QStringLiteral("✕"));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFixedSize(28, 28);
    m_clear->setStyleSheet(theme::combinationClearStyle());
    connect(m_clear, &QToolButton::clicked, &m_model, &ButtonScreenModel::clearCombination);
    auto *previewRow = new QHBoxLayout(m_preview);
    previewRow->setContentsMargins(0, 0, 6, 0);
    previewRow->addStretch(1);
    previewRow->addWidget(m_clear);
    column->addWidget(m_preview);

    column->addSpacing(8);
    m_save->setProperty("accent", true);
    m_save->setFixedHeight(FieldHeight);
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QPushButton::clicked, &m_model, &ButtonScreenModel::saveCombination);
    column->addWidget(m_save);
    column->addStretch(1);

    setStyleSheet(theme::combinationStyle());
    // Fills in texts and state through refresh(), so every widget has to exist by this point.
    retranslate();
}

// Gives null for a modifier that is not in modifierOrder(): indexOf() returns -1 and value()
// answers that with a default.
QPushButton *CombinationEditor::modifierButton(Modifier modifier) const {
    return m_modifiers.value(modifierOrder().indexOf(modifier));
}

void CombinationEditor::retranslate() {
    m_tip->setText(m_model.text(ButtonScreenModel::tabTipKey(ButtonScreenModel::Tab::Combination)));
    m_keyCaption->setText(m_model.text(QStringLiteral("primarykey")));
    // The captions are separate labels, so the fields take their text as accessible name. The
    // caption has to be set first.
    m_key->setAccessibleName(m_keyCaption->text());
    m_previewCaption->setText(m_model.text(QStringLiteral("combinationKey")));
    m_preview->setAccessibleName(m_previewCaption->text());
    m_clear->setAccessibleName(m_model.text(QStringLiteral("reset")));
    m_save->setText(m_model.text(QStringLiteral("save")));
    m_save->setAccessibleName(m_save->text());
    refresh();
}

void CombinationEditor::refresh() {
    const bool enabled = m_model.combinationEnabled();
    const ButtonScreenModel::Combination &combination = m_model.combination();
    for (int i = 0; i < m_modifiers.size(); ++i) {
        const Modifier modifier = modifierOrder()[i];
        QPushButton *button = m_modifiers[i];
        const bool on = isOn(combination, modifier);
        button->setText(m_model.modifierLabel(modifier));
        button->setAccessibleName(button->text());
        button->setCheckable(true);
        // A checkable button flips itself when clicked; this puts it back to what the model says.
        // setChecked() does not emit clicked, so no second toggle follows.
        button->setChecked(on);
        setEnabledKeepingFocus(button, enabled);
        // A style sheet costs a parse and a polish: set it only when the flag turns.
        if (button->property("on").isValid() && button->property("on").toBool() == on)
            continue;
        button->setProperty("on", on);
        button->setStyleSheet(theme::modifierKeyStyle(on));
    }
    m_key->setText(combination.key);
    setEnabledKeepingFocus(m_key, enabled);
    m_preview->setText(m_model.combinationPreview());
    // The clear button is a child of the preview and is disabled along with it, so the preview's
    // state is set first.
    m_preview->setEnabled(enabled);
    setEnabledKeepingFocus(m_clear, enabled);
    setEnabledKeepingFocus(m_save, enabled && m_model.canSaveCombination());
}

} // namespace t3orb::ui
