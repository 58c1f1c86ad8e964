/*
 * Builds a card from a head row, with the title over the description, and a body column that
 * callers fill from outside. The texts live in the labels, so the panel keeps no copies of them.
 * The two label makers also serve rows inside a panel, which keeps both in the same text styles.
 */
#include "SettingPanel.h"

#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace t3orb::ui {

QLabel *makeTitleLabel(QWidget *parent, int pixelSize) {
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(theme::textStyle(pixelSize, theme::Text, 700));
    return label;
}

QLabel *makeDescriptionLabel(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(theme::noteStyle());
    return label;
}

SettingPanel::SettingPanel(QWidget *parent)
    : Card(parent), m_title(makeTitleLabel(this)), m_description(makeDescriptionLabel(this)),
      m_head(new QHBoxLayout), m_body(new QVBoxLayout) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 22);
    column->setSpacing(14);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    m_head->setSpacing(16);
    // The stretch gives the texts the spare width, so a control added later sits at the right
    // edge.
    m_head->addLayout(texts, 1);
    column->addLayout(m_head);
    m_body->setSpacing(10);
    column->addLayout(m_body);
    // No description is set yet; setDescription shows the label once there is text.
    m_description->hide();
}

void SettingPanel::setTitle(const QString &title) {
    m_title->setText(title);
    setAccessibleName(title);
}

QString SettingPanel::title() const {
    return m_title->text();
}

void SettingPanel::setDescription(const QString &description) {
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

void SettingPanel::setHeaderControl(QWidget *control) {
    // Appends to the row: a second call adds another control and leaves the first in place.
    m_head->addWidget(control, 0, Qt::AlignTop);
}

void SettingPanel::addBody(QWidget *widget) {
    m_body->addWidget(widget);
}

void SettingPanel::addBodyLayout(QLayout *layout) {
    m_body->addLayout(layout);
}

} // namespace t3orb::ui
