#include "TabOrder.h"

#include <QList>
#include <QWidget>

namespace t3orb::ui {

QWidget *placeTabOrderAfter(QWidget *anchor, QWidget *root) {
    if (!anchor || !root)
        return anchor;
    // The controls inside `root`, in the order the window's chain holds them now.
    QList<QWidget *> inside;
    const QWidget *start = root->window();
    QWidget *w = start->nextInFocusChain();
    for (int guard = 0; w != start && guard < 100000; w = w->nextInFocusChain(), ++guard) {
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            inside.append(w);
    }
    QWidget *previous = anchor;
    for (QWidget *next : std::as_const(inside)) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    return previous;
}

} // namespace t3orb::ui
