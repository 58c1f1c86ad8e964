#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace t3orb::ui {

// One choice of a RadioGroup: a ring with an accent dot when chosen, and its text.
class RadioChoice : public QAbstractButton {
    Q_OBJECT
public:
    explicit RadioChoice(const QString &text, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A row of choices of which at most one is chosen. The group shows what it is told
// (`setChosen`, -1 for none) and reports the user's pick with `picked`; it does not change its
// own choice, so the screen's model stays the one truth.
class RadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);

    void setChoices(const QStringList &texts);
    QStringList choices() const;
    void setChosen(int index);
    int chosen() const { return m_chosen; }
    RadioChoice *choice(int index) const;
    int count() const { return int(m_buttons.size()); }

signals:
    void picked(int index);

private:
    QList<RadioChoice *> m_buttons;
    int m_chosen = -1;
};

} // namespace t3orb::ui
