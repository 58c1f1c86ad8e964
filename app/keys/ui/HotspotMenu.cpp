/*
 * Shows a column of buttons, one for each action, and reports a click as chosen() with that
 * action. m_actions and m_buttons run in parallel, so an action's position finds its button;
 * setActions() replaces both together.
 */
#include "HotspotMenu.h"

#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

HotspotMenu::HotspotMenu(QWidget *parent)
    : HoverMenuFrame(parent), m_column(new QVBoxLayout(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_column->setContentsMargins(4, 4, 4, 4);
    m_column->setSpacing(2);
    setStyleSheet(theme::hotspotMenuStyle());
}

void HotspotMenu::setActions(const QList<Action> &actions, const QStringList &texts) {
    // The order counts in this comparison too. With equal lists the buttons survive, and with them
    // the keyboard focus, while the texts below are still renewed.
    if (actions != m_actions) {
        qDeleteAll(m_buttons);
        m_buttons.clear();
        m_actions = actions;
        for (const Action action : actions) {
            auto *button = new QPushButton(this);
            button->setCursor(Qt::PointingHandCursor);
            // Reached with Tab from its hotspot; a click leaves the focus where it was.
            button->setFocusPolicy(Qt::TabFocus);
            connect(button, &QPushButton::clicked, this, [this, action] { emit chosen(action); });
            m_column->addWidget(button);
            m_buttons.append(button);
        }
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        // value() gives an empty text when there are fewer texts than buttons.
        m_buttons[i]->setText(texts.value(i));
        m_buttons[i]->setAccessibleName(texts.value(i));
    }
    // Comes last because the size depends on the new texts.
    adjustSize();
}

QPushButton *HotspotMenu::button(Action action) const {
    // An action the menu doesn't hold gives null.
    const qsizetype at = m_actions.indexOf(action);
    return at < 0 ? nullptr : m_buttons[at];
}

} // namespace t3orb::ui
