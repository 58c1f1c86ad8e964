#include "PanelDialog.h"

#include "Assets.h"
#include "Theme.h"

#include <QPainter>
#include <QToolButton>

namespace t3orb::ui {

PanelDialog::PanelDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog, QLabel { background-color: transparent; }"));
}

QToolButton *PanelDialog::makeCloseButton(const QString &accessibleName) {
    auto *close = new QToolButton(this);
    close->setAccessibleName(accessibleName);
    close->setIcon(assets::icon(QStringLiteral("svgs/close.svg")));
    if (close->icon().isNull())
        close->setText(QStringLiteral("×"));
    close->setIconSize(QSize(16, 16));
    close->setFixedSize(28, 28);
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; "
                                        "border-radius: 6px; font-size: 18px; color: %1; }"
                                        "QToolButton:hover { background-color: %2; }")
                             .arg(theme::TextSoft.name(), theme::RaisedHover.name()));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    return close;
}

void PanelDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(theme::Panel);
    painter.setPen(QPen(theme::PanelBorder, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

} // namespace t3orb::ui
