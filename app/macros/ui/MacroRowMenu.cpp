#include "MacroRowMenu.h"

#include "widgets/Theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

MacroRowMenu::MacroRowMenu(QWidget *parent)
    : HoverMenuFrame(parent), m_export(new QPushButton(this)), m_delete(new QPushButton(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 6px;"
                       " padding: 0 14px; min-height: 32px; min-width: 96px; font-size: 13px;"
                       " text-align: left; }"
                       "QPushButton:hover, QPushButton:focus { background-color: %1; }"
                       "QPushButton#delete { color: %2; }")
            .arg(theme::RaisedHover.name(), theme::Error.name()));
    m_delete->setObjectName(QStringLiteral("delete"));
    for (QPushButton *button : {m_export, m_delete}) {
        button->setCursor(Qt::PointingHandCursor);
        column->addWidget(button);
    }
    connect(m_export, &QPushButton::clicked, this, [this] { emit exportChosen(m_position); });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteChosen(m_position); });
    hide();
}

void MacroRowMenu::setTexts(const QString &exportText, const QString &deleteText) {
    m_export->setText(exportText);
    m_export->setAccessibleName(exportText);
    m_delete->setText(deleteText);
    m_delete->setAccessibleName(deleteText);
    adjustSize();
}

} // namespace t3orb::ui
