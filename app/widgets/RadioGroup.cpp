/*
 * Draws radio buttons and keeps their checks in step with an index set from outside. A click goes
 * from the button to the group, which puts the check back and emits the index; the check moves
 * only when setChosen is called.
 */
#include "RadioGroup.h"

#include "AccessibleRole.h"
#include "Painting.h"
#include "Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace t3orb::ui {

namespace {
constexpr qreal Ring = 18;
constexpr qreal Gap = 8;
} // namespace

RadioChoice::RadioChoice(const QString &text, QWidget *parent) : QAbstractButton(parent) {
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    // Qt must not uncheck the siblings by itself: the group sets every check from m_chosen.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleRole(this, QAccessible::RadioButton);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QSize RadioChoice::sizeHint() const {
    QFont f = font();
    f.setPixelSize(14);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text());
    // A text 40 px wide gives 18 + 8 + 40 + 6 = 72. The painted text starts at 27, after the
    // ring's 1 px margin, which leaves it 45. The font size here must match the one in paintEvent,
    // or the text is cut off.
    return {int(Ring + Gap) + textWidth + 6, std::max(28, QFontMetrics(f).height() + 8)};
}

void RadioChoice::keyPressEvent(QKeyEvent *event) {
    // The event stays accepted, so Enter does not travel on to the parent widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void RadioChoice::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(1, (height() - Ring) / 2, Ring, Ring);
    const bool hovered = underMouse();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(isChecked() ? theme::Accent
                        : hovered   ? theme::TextSoft
                                    : theme::TrackInactive,
                        1.5));
    // Inset by half the pen's width, so the stroke stays within the 18 px ring.
    painter.drawEllipse(ring.adjusted(0.75, 0.75, -0.75, -0.75));
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::Accent);
        painter.drawEllipse(ring.center(), 4.5, 4.5);
    }
    QFont f = font();
    f.setPixelSize(14);
    painter.setFont(f);
    painter.setPen(isChecked() ? theme::Text : theme::TextSoft);
    const QRectF label(ring.right() + Gap, 0, width() - ring.right() - Gap, height());
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (showsFocus(*this))
        drawFocusRing(painter, QRectF(rect()), 6);
}

RadioGroup::RadioGroup(QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);
    row->addStretch(1);
}

void RadioGroup::setChoices(const QStringList &texts) {
    if (texts.size() == m_buttons.size()) {
        // New names (another language): keep the buttons, and with them the keyboard focus.
        for (int i = 0; i < texts.size(); ++i) {
            m_buttons[i]->setText(texts[i]);
            m_buttons[i]->setAccessibleName(texts[i]);
            m_buttons[i]->updateGeometry();
        }
        return;
    }
    // Deleting a button also takes it out of the layout, so only the stretch remains.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto *row = static_cast<QHBoxLayout *>(layout());
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new RadioChoice(texts[i], this);
        // The index outlives the buttons: a choice set before the texts still shows, and one
        // beyond the new count checks none.
        button->setChecked(i == m_chosen);
        // The group keeps the choice: a click only reports it.
        connect(button, &QAbstractButton::clicked, this, [this, i, button] {
            // Qt has toggled the button by now. With 0 chosen, a click on 2 unchecks 2 again
            // before picked(2) goes out; a click on 0 checks 0 again and still emits picked(0).
            button->setChecked(i == m_chosen);
            emit picked(i);
        });
        // Index i lies before the stretch, which keeps the buttons packed to the left.
        row->insertWidget(i, button);
        m_buttons.append(button);
    }
}

QStringList RadioGroup::choices() const {
    QStringList texts;
    for (const RadioChoice *button : m_buttons)
        texts.append(button->text());
    return texts;
}

// Emits no picked, since setChecked sends no clicked; a slot of picked can call this without a
// loop.
void RadioGroup::setChosen(int index) {
    m_chosen = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
}

RadioChoice *RadioGroup::choice(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

} // namespace t3orb::ui
