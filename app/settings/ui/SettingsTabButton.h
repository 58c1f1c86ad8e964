#pragma once

#include <QAbstractButton>

namespace t3orb::ui {

// One tab of the settings tabs: icon and title, in accent with a bar beneath (80 % of the tab's
// width, 2 px) while chosen; a page tab to a screen reader, selected while chosen.
class SettingsTabButton : public QAbstractButton {
    Q_OBJECT
public:
    SettingsTabButton(const QString &key, const QString &icon, QWidget *parent = nullptr);

    const QString &key() const { return m_key; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    QString m_icon; // "svgs/….svg"; the chosen tab uses "svgs/…_active.svg"
    bool m_chosen = false;
};

} // namespace t3orb::ui
