/*
 * Shows one macro as a row and turns mouse, keyboard and drag input into signals that carry the
 * row's position. The row changes no macro itself: its owner hands in a Look through show() and
 * the drag contents through setPayloads(), and decides what a signal leads to. Painting and hit
 * testing share the two icon rectangles, so what is drawn is what can be clicked. The press, drag,
 * drop and menu flags are the row's own state and outlive a new Look.
 */
#include "MacroRow.h"

#include "macros/MacroKeyboard.h"
#include "macros/actions/MacroTabModel.h"
#include "widgets/AccessibleRole.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace t3orb::ui {

namespace {
constexpr int IconSize = 28;
constexpr int Inset = 8;
constexpr int TickSize = 16;

void drawPencil(QPainter &painter, const QRectF &box, const QColor &colour) {
    const QPointF c = box.center();
    QPainterPath body;
    body.moveTo(c + QPointF(-5, 5));
    body.lineTo(c + QPointF(-4.5, 2.5));
    body.lineTo(c + QPointF(3, -5));
    body.lineTo(c + QPointF(5, -3));
    body.lineTo(c + QPointF(-2.5, 4.5));
    body.closeSubpath();
    painter.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
    painter.drawLine(c + QPointF(1.2, -3.2), c + QPointF(3.2, -1.2));
}

void drawDots(QPainter &painter, const QRectF &box, const QColor &colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int i = -1; i <= 1; ++i)
        painter.drawEllipse(box.center() + QPointF(5.0 * i, 0), 1.6, 1.6);
}
} // namespace

// Mouse tracking is needed because the menu icon reacts to the pointer without a button held. The
// font is set here since painting measures and cuts the name with it.
MacroRow::MacroRow(QWidget *parent) : QWidget(parent) {
    setFixedHeight(Height);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAccessibleRole(this, QAccessible::ListItem);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
}

// Takes over new contents and asks for a repaint, but does not make a hidden row visible; that
// still needs setVisible() or the plain show(). Assistive tools hear "selected" for the tick in
// batch mode and for the active macro otherwise.
void MacroRow::show(const Look &look) {
    m_look = look;
    setAccessibleName(look.name);
    setAccessibleDescription(look.keysHint);
    setAccessibleSelected(this, look.batch ? look.selected : look.active);
    QStringList tip;
    for (const QString &line : {look.memoryTip, look.keysHint}) {
        if (!line.isEmpty())
            tip.append(line);
    }
    setToolTip(tip.join(u'\n'));
    update();
}

// Must be called again whenever the row gets another macro, or a drag would carry the former one's
// data. Nothing painted depends on it, hence no update.
void MacroRow::setPayloads(const QByteArray &keyCode, const QByteArray &reorder) {
    m_keyCode = keyCode;
    m_reorder = reorder;
}

QMimeData *MacroRow::dragData() const {
    auto *data = new QMimeData;
    data->setData(MacroTabModel::payloadFormat(), m_keyCode);
    data->setData(MacroTabModel::reorderFormat(), m_reorder);
    return data;
}

// Worked out from the current size, so a resize needs no extra step. A row 300 wide puts the icon
// at x = 300 - 8 - 28 = 264 and y = (44 - 28) / 2 = 8; the edit icon then starts 30 further left,
// at 234.
QRect MacroRow::menuIconRect() const {
    return QRect(width() - Inset - IconSize, (height() - IconSize) / 2, IconSize, IconSize);
}

QRect MacroRow::editIconRect() const {
    return menuIconRect().translated(-IconSize - 2, 0);
}

void MacroRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity holds for everything painted after it, until the drop bar sets it back to 1.
    if (m_dragged)
        painter.setOpacity(DraggedOpacity);
    const bool hovered = underMouse() && !m_dragged;
    QColor fill = hovered ? theme::RaisedHover : theme::Raised;
    QColor border = Qt::transparent;
    if (m_look.active && !m_look.batch) {
        fill = theme::Highlight;
        border = theme::Accent;
    }
    // The order of these tests is the order of rank: a later border replaces an earlier one, so
    // the focus ring wins over the accent.
    if (m_look.batch && m_look.selected)
        border = theme::Accent;
    if (showsFocus(*this))
        border = theme::FocusRing;
    // Taking 2 px off the top and bottom leaves a strip above the box, which is where the drop bar
    // is painted.
    const QRectF area = drawBorderedRect(painter, QRectF(rect()).adjusted(0, 2, 0, -2),
                                         theme::ControlRadius, fill, border);

    qreal left = area.left() + 14;
    if (m_look.batch) {
        const QRectF tick(left, area.center().y() - TickSize / 2.0, TickSize, TickSize);
        drawBorderedRect(painter, tick, 4,
                         m_look.selected ? theme::Accent : QColor(Qt::transparent),
                         m_look.selected ? QColor(Qt::transparent) : theme::TrackInactive);
        if (m_look.selected) {
            painter.setPen(QPen(theme::Text, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF c = tick.center();
            painter.drawPolyline(
                QList<QPointF>{c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4, -3)});
        }
        left = tick.right() + 10;
    }
    // The name ends 6 px before the edit icon, at 228 in a row 300 wide, and is cut to that width.
    // In batch mode the tick box has already moved its start to the right.
    const QRectF text(left, area.top(), editIconRect().left() - 6 - left, area.height());
    painter.setPen(theme::Text);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_look.name, Qt::ElideRight, int(text.width())));

    // A paint event does not say where the pointer is, so it is asked for here. That is why
    // mouseMoveEvent requests a repaint on each move.
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    const bool showIcons = hovered || m_look.active || m_menuHot || hasFocus();
    const QColor iconColour = showIcons ? theme::TextSoft : theme::TextMuted;
    for (const QRect &icon : {editIconRect(), menuIconRect()}) {
        const bool hot =
            (underMouse() && icon.contains(pointer)) || (icon == menuIconRect() && m_menuHot);
        if (hot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::Track);
            painter.drawRoundedRect(QRectF(icon), 6, 6);
        }
        const QColor colour = hot ? theme::Text : iconColour;
        if (icon == editIconRect())
            drawPencil(painter, icon, colour);
        else
            drawDots(painter, icon, colour);
    }

    if (m_dropTarget) {
        painter.setOpacity(1);
        painter.fillRect(QRectF(area.left(), 0, area.width(), 2), theme::DropBar);
    }
}

// The press is just remembered. Whether it becomes a click or a drag is settled by the move and
// release handlers.
void MacroRow::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressedAt = event->position().toPoint();
    m_pressed = true;
}

void MacroRow::mouseMoveEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    setMenuHot(menuIconRect().contains(at));
    update();
    // The drag waits until the pointer has gone the platform's start distance, summed over both
    // axes: with a distance of 10, a move of 6 across and 4 down is enough. Smaller movements
    // still count as a click.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) ||
        (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so that a release arriving afterwards is not taken for a
    // click.
    m_pressed = false;
    startDrag();
}

void MacroRow::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPoint at = event->position().toPoint();
    // Letting go outside the row cancels the click.
    if (!rect().contains(at))
        return;
    if (menuIconRect().contains(at))
        emit menuHovered(m_look.position); // a click on the icon opens the menu at once
    else if (editIconRect().contains(at))
        emit editClicked(m_look.position);
    else
        emit clicked(m_look.position);
}

// Commands return without the base class, which keeps the event here. Other keys go to the base
// class, which passes them on to the parent widgets; Escape can reach the tab this way.
void MacroRow::keyPressEvent(QKeyEvent *event) {
    switch (rowKeyCommand(event->key(), event->modifiers())) {
    case RowKey::Choose:
        emit clicked(m_look.position);
        return;
    case RowKey::Remove:
        emit deleteRequested(m_look.position);
        return;
    case RowKey::Edit:
        emit editClicked(m_look.position);
        return;
    case RowKey::Menu:
        emit menuRequested(m_look.position);
        return;
    case RowKey::MoveUp:
    case RowKey::MoveDown:
        emit moveRequested(m_look.position, event->key() == Qt::Key_Up ? -1 : 1);
        return;
    case RowKey::None:
        QWidget::keyPressEvent(event);
    }
}

void MacroRow::leaveEvent(QEvent *event) {
    setMenuHot(false);
    update();
    QWidget::leaveEvent(event);
}

// Signals go out on a change only. Mouse moves within the icon therefore do not repeat
// menuHovered, which would restart the tab's opening delay again and again.
void MacroRow::setMenuHot(bool hot) {
    if (hot == m_menuHot)
        return;
    m_menuHot = hot;
    if (hot)
        emit menuHovered(m_look.position);
    else
        emit menuLeft(m_look.position);
}

// The QDrag takes ownership of the data. exec() returns when the drag is over and handles events
// meanwhile, so the row must stay alive until then; the dimming flag is set around that call.
void MacroRow::startDrag() {
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData());
    // The row itself shows where it goes; the pointer carries no picture of it.
    QPixmap nothing(1, 1);
    nothing.fill(Qt::transparent);
    drag->setPixmap(nothing);
    m_dragged = true;
    update();
    drag->exec(Qt::CopyAction);
    m_dragged = false;
    update();
}

// The source is null for a drag from another program, and then the format alone decides. A row
// refuses itself, since dropping it there would move nothing.
void MacroRow::dragEnterEvent(QDragEnterEvent *event) {
    const auto *source = qobject_cast<MacroRow *>(event->source());
    if (!event->mimeData()->hasFormat(MacroTabModel::reorderFormat()) || source == this) {
        event->ignore();
        return;
    }
    m_dropTarget = true;
    update();
    event->acceptProposedAction();
}

void MacroRow::dragLeaveEvent(QDragLeaveEvent *event) {
    m_dropTarget = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void MacroRow::dropEvent(QDropEvent *event) {
    // A drop is not followed by a leave event, so the bar has to be cleared here too.
    m_dropTarget = false;
    update();
    const std::optional<int> from =
        MacroTabModel::reorderSource(event->mimeData()->data(MacroTabModel::reorderFormat()));
    // Having the format does not mean that its content can be read; without a source position the
    // drop is refused and nothing is emitted.
    if (!from) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit reorderDropped(*from, m_look.position);
}

} // namespace t3orb::ui
