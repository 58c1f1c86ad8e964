/*
 * Paints a modal panel over a picture of what lies behind it. Showing the dialog makes sure there
 * is a backdrop and then takes that picture; a resize while visible queues a new one. Each new
 * picture asks for a repaint, which lays it down first and draws the rounded panel on top.
 */
#include "PanelDialog.h"

#include "Assets.h"
#include "DialogBackdrop.h"
#include "Painting.h"
#include "Theme.h"
#include "ThemeSheets.h"

#include <QPainter>
#include <QToolButton>

namespace t3orb::ui {

PanelDialog::PanelDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setStyleSheet(theme::panelDialogStyle());
}

QToolButton *PanelDialog::makeCloseButton(const QString &accessibleName) {
    auto *close = new QToolButton(this);
    close->setAccessibleName(accessibleName);
    close->setIcon(assets::icon(QStringLiteral("svgs/close.svg")));
    // Without an icon the button shows a multiplication sign instead of standing empty.
    if (close->icon().isNull())
        close->setText(QStringLiteral("×"));
    close->setIconSize(QSize(16, 16));
    close->setFixedSize(28, 28);
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(theme::dialogCloseStyle());
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    return close;
}

void PanelDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The pointer turns null when the backdrop is deleted, so a later show lays a new one; while
    // it lives, it is used again.
    if (!m_backdrop)
        m_backdrop = DialogBackdrop::cover(this);
    takeUnderneath();
}

void PanelDialog::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // Later, not inside the resize: drawing the window now would run in the middle of whatever
    // changed the panel's size.
    if (isVisible())
        QMetaObject::invokeMethod(this, &PanelDialog::takeUnderneath, Qt::QueuedConnection);
}

void PanelDialog::takeUnderneath() {
    // With no backdrop the picture is null, and the corners stay transparent.
    m_underneath = m_backdrop ? m_backdrop->underneath(*this) : QPixmap();
    update();
}

void PanelDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (!m_underneath.isNull())
        painter.drawPixmap(rect(), m_underneath);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBorderedRect(painter, rect(), 14, theme::Panel, theme::PanelBorder);
}

} // namespace t3orb::ui
