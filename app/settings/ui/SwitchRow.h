#pragma once

#include <QWidget>

class QLabel;

namespace t3orb::ui {

class ToggleSwitch;

// A row inside a panel: a title and a description on the left, a switch on the right.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    explicit SwitchRow(QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &description);
    QString title() const;
    ToggleSwitch *toggle() const { return m_switch; }

private:
    QLabel *m_title;
    QLabel *m_description;
    ToggleSwitch *m_switch;
};

} // namespace t3orb::ui
