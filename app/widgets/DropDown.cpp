/*
 * A button that paints the current choice with a chevron and builds its popup list anew at each
 * opening. A click toggles between open() and close(). The popup deletes itself when closed and
 * reports its hiding through a callback that turns the chevron back, so m_list is usable only
 * while m_popup is set. Picking a row closes the popup and emits activated() with the row; the
 * current index stays as it was until setCurrentIndex() is called.
 */
#include "DropDown.h"

#include "AccessibleRole.h"
#include "Painting.h"
#include "Theme.h"
#include "ThemeSheets.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>
#include <utility>

namespace t3orb::ui {

namespace {
constexpr int ItemHeight = 36;
constexpr int Padding = 14;

// The list's frame: a popup that tells the button when it closes, however it was closed.
class DropDownPopup : public QFrame {
public:
    explicit DropDownPopup(QWidget *owner, std::function<void()> onClose)
        : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), m_onClose(std::move(onClose)) {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("dropDownPopup"));
        setStyleSheet(theme::dropDownPopupStyle());
    }

protected:
    void hideEvent(QHideEvent *event) override {
        // The callback is emptied before it runs, so a second or nested hide cannot call it again.
        if (m_onClose)
            std::exchange(m_onClose, nullptr)();
        QFrame::hideEvent(event);
    }

private:
    std::function<void()> m_onClose;
};
} // namespace

DropDown::DropDown(QWidget *parent)
    : QAbstractButton(parent), m_arrow(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleRole(this, QAccessible::ComboBox);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_arrow->setDuration(180);
    m_arrow->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_arrow, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setArrowTurn(value.toReal()); });
    connect(this, &QAbstractButton::clicked, this, [this] { isOpen() ? close() : open(); });
}

// As a child the popup would be deleted by the base destructor anyway; doing it here removes it
// while this object is still a whole DropDown.
DropDown::~DropDown() {
    if (m_popup)
        delete m_popup.data();
}

void DropDown::setItems(const QStringList &names) {
    m_items = names;
    // The choice is kept by position, not by name: index 3 becomes -1 when the new list has three
    // names, while index 2 stays and now means the new third name. The size hint depends on the
    // names, hence updateGeometry().
    if (m_current >= m_items.size())
        m_current = -1;
    updateGeometry();
    update();
}

void DropDown::setCurrentIndex(int index) {
    // An index out of range means no choice and is stored as -1. No signal is emitted, so a slot
    // of activated() can call this without a loop.
    m_current = index >= 0 && index < m_items.size() ? index : -1;
    update();
}

// With no choice made, the first name stands in for display while m_current stays -1.
QString DropDown::shownText() const {
    if (m_current >= 0)
        return m_items[m_current];
    return m_items.isEmpty() ? QString() : m_items.first();
}

bool DropDown::isOpen() const {
    return m_popup && m_popup->isVisible();
}

// m_list is not cleared when the popup goes, so m_popup has to be asked first.
QListWidget *DropDown::list() const {
    return m_popup ? m_list : nullptr;
}

void DropDown::setArrowTurn(qreal turn) {
    m_turn = turn;
    update();
}

void DropDown::turnArrow(bool open) {
    m_arrow->stop();
    // Nobody would see the turn on a hidden button, so it jumps to the end position.
    if (!isVisible()) {
        setArrowTurn(open ? 1 : 0);
        return;
    }
    // Starting from the present turn avoids a jump when the direction changes midway: closing at
    // 0.6 runs from 0.6 to 0.
    m_arrow->setStartValue(m_turn);
    m_arrow->setEndValue(open ? 1.0 : 0.0);
    m_arrow->start();
}

void DropDown::open() {
    if (isOpen() || m_items.isEmpty())
        return;
    // The callback can run while the button is being torn down, so it holds a guarded pointer and
    // not a bare this.
    QPointer<DropDown> self(this);
    auto *popup = new DropDownPopup(this, [self] {
        if (self)
            self->turnArrow(false);
    });
    auto *column = new QVBoxLayout(popup);
    column->setContentsMargins(4, 4, 4, 4);
    m_list = new QListWidget(popup);
    m_list->setAccessibleName(accessibleName());
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(theme::dropDownListStyle());
    QFont itemFont = font();
    itemFont.setPixelSize(14);
    for (int i = 0; i < m_items.size(); ++i) {
        auto *item = new QListWidgetItem(m_items[i], m_list);
        item->setSizeHint(QSize(0, ItemHeight));
        item->setFont(itemFont);
        if (i == m_current)
            item->setForeground(theme::Accent);
    }
    // With no choice, row 0 gets the keyboard's position although no item is drawn in the accent
    // colour.
    m_list->setCurrentRow(std::max(0, m_current));
    connect(m_list, &QListWidget::itemActivated, this, [this, popup](QListWidgetItem *item) {
        // The row is read while the list still stands, and the popup is closed before the signal,
        // so a slot finds the drop-down closed and may change its items.
        const int row = m_list->row(item);
        popup->close();
        emit activated(row);
    });
    // Sends a mouse click down the same path as the keyboard's activation.
    connect(m_list, &QListWidget::itemClicked, m_list, &QListWidget::itemActivated);
    column->addWidget(m_list);

    const int rows = int(m_items.size());
    // The 8 is the column's top and bottom margins of 4: five rows need 5 * 36 + 8 = 188 pixels.
    // Past MaxFullHeightItems the height is capped and the list scrolls.
    const int fullHeight = rows * ItemHeight + 8;
    popup->setFixedSize(width(), rows > MaxFullHeightItems ? MaxListHeight : fullHeight);
    popup->move(mapToGlobal(QPoint(0, height() + 4)));
    m_popup = popup;
    popup->show();
    m_list->setFocus();
    turnArrow(true);
}

void DropDown::close() {
    if (m_popup)
        m_popup->close();
}

// The popup is a window of its own and would stay on screen when the page with the button is
// hidden.
void DropDown::hideEvent(QHideEvent *event) {
    close();
    QAbstractButton::hideEvent(event);
}

void DropDown::keyPressEvent(QKeyEvent *event) {
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    // These keys go through click() and so toggle the list as the mouse does; the rest, Space
    // among them, are left to QAbstractButton.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || altDown) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QSize DropDown::sizeHint() const {
    QFont f = font();
    f.setPixelSize(14);
    // Measured with the 14-pixel font that paintEvent() uses. Names up to 120 pixels wide give 120
    // + 28 + 24 = 172; painting takes 14 on the left and 34 on the right for padding and chevron,
    // which leaves room for the name.
    int widest = 120;
    for (const QString &name : m_items)
        widest = std::max(widest, QFontMetrics(f).horizontalAdvance(name));
    return {widest + 2 * Padding + 24, 40};
}

void DropDown::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box =
        drawBorderedRect(painter, rect(), theme::ControlRadius,
                         underMouse() || isOpen() ? theme::RaisedHover : theme::Raised,
                         isOpen() ? theme::Accent : theme::PanelBorder);

    QFont f = font();
    f.setPixelSize(14);
    painter.setFont(f);
    painter.setPen(theme::Text);
    const QRectF textRect = box.adjusted(Padding, 0, -(Padding + 20), 0);
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(shownText(), Qt::ElideRight, int(textRect.width())));

    // The chevron turns half a turn as the list opens.
    const QPointF centre(box.right() - Padding - 5, box.center().y());
    painter.save();
    // With the origin at the chevron's centre the rotation turns it in place: it points down at
    // turn 0 and up at turn 1. The saved state is restored afterwards so that the focus ring is
    // not rotated too.
    painter.translate(centre);
    painter.rotate(180.0 * m_turn);
    painter.setPen(QPen(theme::TextSoft, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath chevron;
    chevron.moveTo(-5, -2.5);
    chevron.lineTo(0, 2.5);
    chevron.lineTo(5, -2.5);
    painter.drawPath(chevron);
    painter.restore();

    if (showsFocus(*this))
        drawFocusRing(painter, box, theme::ControlRadius);
}

} // namespace t3orb::ui
