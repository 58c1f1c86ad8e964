#pragma once

#include "keys/actions/ButtonScreenModel.h"

#include "widgets/HoverMenuFrame.h"
#include <QList>

class QPushButton;
class QVBoxLayout;

namespace t3orb::ui {

// The small menu under a hovered hotspot: "Restore Default" and/or "Disable".
class HotspotMenu : public HoverMenuFrame {
    Q_OBJECT
public:
    using Action = ButtonScreenModel::MenuAction;

    explicit HotspotMenu(QWidget *parent = nullptr);

    // The actions with their texts; the menu keeps its buttons when they stay the same.
    void setActions(const QList<Action> &actions, const QStringList &texts);
    const QList<Action> &actions() const { return m_actions; }
    QPushButton *button(Action action) const;
    QList<QPushButton *> buttons() const { return m_buttons; }

signals:
    void chosen(ButtonScreenModel::MenuAction action);

private:
    QVBoxLayout *m_column;
    QList<Action> m_actions;
    QList<QPushButton *> m_buttons;
};

} // namespace t3orb::ui
