/*
 * Builds the two-entry menu and reports a choice together with the position set at that moment, so
 * setPosition() must come before the menu is shown. It does not close itself; the owner does that
 * on the signals.
 */
#include "MacroRowMenu.h"

#include "widgets/EnterClicks.h"

#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

MacroRowMenu::MacroRowMenu(QWidget *parent)
    : HoverMenuFrame(parent), m_export(new QPushButton(this)), m_delete(new QPushButton(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    setStyleSheet(theme::macroRowMenuStyle());
    m_delete->setObjectName(QStringLiteral("delete"));
    for (QPushButton *button : {m_export, m_delete}) {
        button->setCursor(Qt::PointingHandCursor);
        clickOnEnter(button);
        // The filter sees a key before the button does, which is what lets the arrow keys be taken
        // over.
        button->installEventFilter(this);
        column->addWidget(button);
    }
    connect(m_export, &QPushButton::clicked, this, [this] { emit exportChosen(m_position); });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteChosen(m_position); });
    hide();
}

// Escape stops here. Passed on, it could reach the tab's own handler, which closes the menu
// without returning the focus.
void MacroRowMenu::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        emit dismissed(m_position);
        return;
    }
    HoverMenuFrame::keyPressEvent(event);
}

bool MacroRowMenu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && (watched == m_export || watched == m_delete)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With two entries, up and down both lead to the other one, so the movement wraps round.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (watched == m_export ? m_delete : m_export)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return HoverMenuFrame::eventFilter(watched, event);
}

void MacroRowMenu::setTexts(const QString &exportText, const QString &deleteText) {
    m_export->setText(exportText);
    m_export->setAccessibleName(exportText);
    m_delete->setText(deleteText);
    m_delete->setAccessibleName(deleteText);
    // The owner places the menu by its width and height right after setting the texts, so the size
    // has to be current by then.
    adjustSize();
}

} // namespace t3orb::ui
