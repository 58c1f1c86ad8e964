/*
 * Lets QLineEdit paint first and then adds the placeholder on top where it would be missing, with
 * the widget's own palette, font and style.
 */
#include "CentredField.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace t3orb::ui {

CentredField::CentredField(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
}

void CentredField::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    // Qt paints the placeholder itself everywhere but here: empty, centred and focused.
    if (!text().isEmpty() || placeholderText().isEmpty() || !hasFocus())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The contents area less the text margins centres the placeholder where typed text will
    // appear.
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                           .marginsRemoved(textMargins());
    QPainter painter(this);
    painter.setPen(palette().placeholderText().color());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, area.width()));
}

} // namespace t3orb::ui
