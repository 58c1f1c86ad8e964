/*
 * Shows a single title at the top left of an otherwise empty page; the label itself stores the
 * text, so setter and getter both go through it.
 */
#include "PlaceholderPage.h"

#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace t3orb::ui {

PlaceholderPage::PlaceholderPage(QWidget *parent) : QWidget(parent), m_title(new QLabel(this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    m_title->setStyleSheet(theme::textStyle(18, theme::TextSoft, 600));
    column->addWidget(m_title, 0, Qt::AlignTop | Qt::AlignLeft);
    // Takes up the remaining height, which keeps the title at the top.
    column->addStretch(1);
}

void PlaceholderPage::setTitle(const QString &title) {
    m_title->setText(title);
    setAccessibleName(title);
}

QString PlaceholderPage::title() const {
    return m_title->text();
}

} // namespace t3orb::ui
