#pragma once

#include <QLineEdit>

namespace t3orb::ui {

// A line edit for numbers that leaves the reading of the text to the screen's model: any text
// may be typed. It reports focus, every edit, and a commit on Enter or when focus leaves after
// an edit. While the user is typing, `showText` from the model does not overwrite the field.
class NumberField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool emphasised READ emphasised WRITE setEmphasised)
public:
    explicit NumberField(QWidget *parent = nullptr);

    // The model's text, unless the user has typed since the last commit.
    void showText(const QString &text);
    bool isEditing() const { return m_editing; }
    // Bold white for the field that belongs to the current choice, soft grey otherwise.
    bool emphasised() const { return m_emphasised; }
    void setEmphasised(bool emphasised);

signals:
    void focusedIn();
    void edited(const QString &text);
    void committed();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commit();
    void restyle();

    bool m_editing = false;
    bool m_emphasised = false;
};

} // namespace t3orb::ui
