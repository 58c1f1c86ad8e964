/*
 * Stacks a word-wrapped tip line over a frameless list that takes the remaining height; the list's
 * items are left to the caller through list().
 */
#include "TipListPage.h"

#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace t3orb::ui {

TipListPage::TipListPage(QWidget *parent)
    : QWidget(parent), m_tip(new QLabel(this)), m_list(new QListWidget(this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_tip->setWordWrap(true);
    m_tip->setStyleSheet(theme::tipTextStyle());
    column->addWidget(m_tip);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(theme::clearListStyle());
    column->addWidget(m_list, 1);
}

void TipListPage::setTip(const QString &tip) {
    m_tip->setText(tip);
    // The tip doubles as the list's name for screen readers, so both change together.
    m_list->setAccessibleName(tip);
}

} // namespace t3orb::ui
