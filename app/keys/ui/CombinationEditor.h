#pragma once

#include "keys/actions/ButtonScreenModel.h"

#include <QLineEdit>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace t3orb::ui {

// The primary key field: takes no typed text, only the key that is pressed, by its code name.
// Every key pressed in it belongs to it, shortcuts of the screen and the window included (Ctrl+Z
// here names Z, it does not undo); only Tab and Shift+Tab still move the focus on.
class KeyCaptureField : public QLineEdit {
    Q_OBJECT
public:
    explicit KeyCaptureField(QWidget *parent = nullptr);

signals:
    void keyPressed(const QString &code);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool m_composing = false;
};

// The key-combination tab: the four modifier toggles, the primary key field, the preview with its
// clear button and Save. Every control is off while no button is selected.
class CombinationEditor : public QWidget {
    Q_OBJECT
public:
    using Modifier = ButtonScreenModel::Modifier;

    explicit CombinationEditor(ButtonScreenModel &model, QWidget *parent = nullptr);

    QPushButton *modifierButton(Modifier modifier) const;
    KeyCaptureField *keyField() const { return m_key; }
    QLineEdit *preview() const { return m_preview; }
    QToolButton *clearButton() const { return m_clear; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *tipLabel() const { return m_tip; }

    void retranslate();
    void refresh();

private:
    ButtonScreenModel &m_model;
    QLabel *m_tip;
    QLabel *m_keyCaption;
    QLabel *m_previewCaption;
    QList<QPushButton *> m_modifiers; // Ctrl, Shift, Alt, Win
    KeyCaptureField *m_key = nullptr;
    QLineEdit *m_preview = nullptr;
    QToolButton *m_clear = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace t3orb::ui
