/*
 * Draws one assignable function as a list row or a key cap and lets it be clicked or dragged. A
 * press records its position; moving far enough from there turns the press into a drag carrying
 * the payload, otherwise it stays an ordinary click. The button does not know what it stands for:
 * the payload comes from a callback given at construction, and listeners to clicked do the
 * assigning.
 */
#include "FunctionEntryButton.h"

#include "keys/actions/ButtonScreenModel.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace t3orb::ui {

namespace {
constexpr int RowHeight = 36;
constexpr int CapHeight = 36;
constexpr int TextPixels = 13;
constexpr int MinCapTextPixels = 10;
// Room kept between a key's name and its cap's border.
constexpr int CapTextMargin = 6;
} // namespace

FunctionEntryButton::FunctionEntryButton(Shape shape, Payload payload, QWidget *parent)
    : QAbstractButton(parent), m_shape(shape), m_payload(std::move(payload)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Repaints the button when the pointer enters or leaves, which the underMouse() test in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    f.setPixelSize(TextPixels);
    setFont(f);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FunctionEntryButton::setDetail(const QString &detail) {
    m_detail = detail;
    update();
}

void FunctionEntryButton::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QMimeData *FunctionEntryButton::mimeData() const {
    auto *data = new QMimeData;
    // The callback is asked anew for each drag, so the data is the one valid at that moment.
    data->setData(ButtonScreenModel::payloadFormat(), m_payload());
    return data;
}

QSize FunctionEntryButton::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A cap has a minimum width: a 30 px name gives 56, a 60 px name gives 76.
    if (m_shape == Shape::Cap)
        return QSize(qMax(56, textWidth + 16), CapHeight);
    return QSize(textWidth + 24, RowHeight);
}

void FunctionEntryButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hovered = underMouse() || isDown();
    QColor fill = m_shape == Shape::Cap ? theme::Raised : QColor(Qt::transparent);
    // Later tests win: the highlight covers the hover fill, and for the border the focus ring
    // covers the highlight's accent.
    if (hovered)
        fill = theme::RaisedHover;
    if (m_highlighted)
        fill = theme::Highlight;
    QColor border = m_shape == Shape::Cap ? theme::Track : QColor(Qt::transparent);
    if (m_highlighted)
        border = theme::Accent;
    if (showsFocus(*this))
        border = theme::FocusRing;
    const QRectF area = drawBorderedRect(painter, rect(), 6, fill, border);

    painter.setPen(m_highlighted ? theme::Text : (isEnabled() ? theme::Text : theme::TextMuted));
    if (m_shape == Shape::Cap) {
        drawCapText(painter, area);
        return;
    }
    const QRectF inner = area.adjusted(12, 0, -12, 0);
    // With a detail beside it the name gets 60 % of the width, 120 of 200 px for example, and is
    // shortened beyond that; alone it may use all of it.
    const QString name = fontMetrics().elidedText(
        text(), Qt::ElideRight, int(inner.width() * (m_detail.isEmpty() ? 1 : 0.6)));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    if (!m_detail.isEmpty()) {
        painter.setPen(m_highlighted ? theme::TextSoft : theme::TextMuted);
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_detail);
    }
}

// A key's name stays inside its cap: a long one ("PrintScreen", "Backspace") is set smaller, down
// to a size still easy to read, and only beyond that is it shortened.
void FunctionEntryButton::drawCapText(QPainter &painter, const QRectF &area) const {
    const QRectF inner = area.adjusted(CapTextMargin, 0, -CapTextMargin, 0);
    QFont f = font();
    const int natural = QFontMetrics(f).horizontalAdvance(text());
    if (natural > inner.width()) {
        // Scales by the ratio of room to width. With 52 px of room, a 60 px name is set at 11 px
        // (13 * 52 / 60 = 11.3, cut off), while a 104 px name would need 6 and stops at 10.
        f.setPixelSize(qMax(MinCapTextPixels, int(TextPixels * inner.width() / natural)));
        painter.setFont(f);
    }
    // Measured with the reduced font, so only a name still too wide at that size is shortened.
    const QString shown = QFontMetrics(f).elidedText(text(), Qt::ElideRight, int(inner.width()));
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

void FunctionEntryButton::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Emits clicked just as the mouse does, so listeners need no separate path for Enter.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FunctionEntryButton::mousePressEvent(QMouseEvent *event) {
    m_pressedAt = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void FunctionEntryButton::mouseMoveEvent(QMouseEvent *event) {
    // Small movements during a press still count as a click. With a start distance of 10, moving
    // by (4, 5) sums to 9 and does nothing, (5, 5) starts the drag.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressedAt).manhattanLength() <
            QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // A drag is no click: the button lets go before the drag takes over the pointer.
    setDown(false);
    auto *drag = new QDrag(this);
    drag->setMimeData(mimeData());
    drag->setPixmap(grab());
    // The picture is the whole button, so the pointer's place within the button keeps it lying
    // under the pointer as it was grabbed.
    drag->setHotSpot(event->position().toPoint());
    // Runs until the drag ends, so the drop is handled while this method is still on the stack.
    drag->exec(Qt::CopyAction);
}

} // namespace t3orb::ui
