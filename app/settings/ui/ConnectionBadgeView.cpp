/*
 * Shows a connection's icon beside its name, both handed in by the owner through setState, which
 * also gives the name to screen readers.
 */
#include "ConnectionBadgeView.h"

#include "widgets/Assets.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QHBoxLayout>
#include <QLabel>

namespace t3orb::ui {

namespace {
constexpr int IconSize = 24;
}

ConnectionBadgeView::ConnectionBadgeView(QWidget *parent)
    : QWidget(parent), m_picture(new QLabel(this)), m_text(new QLabel(this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_picture->setFixedSize(IconSize, IconSize);
    m_text->setStyleSheet(theme::textStyle(14, theme::Text, 500));
    row->addWidget(m_picture);
    row->addWidget(m_text);
}

void ConnectionBadgeView::setState(const QString &icon, const QString &text) {
    // The picture is loaded only when the icon name changes, so a refresh that brings the same
    // icon, such as a language change, replaces just the text.
    if (icon != m_icon) {
        m_icon = icon;
        m_picture->setPixmap(assets::pixmap(icon, QSize(IconSize, IconSize), devicePixelRatioF()));
    }
    m_text->setText(text);
    setAccessibleName(text);
}

QString ConnectionBadgeView::text() const {
    return m_text->text();
}

} // namespace t3orb::ui
