#pragma once

#include "base/Notice.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace t3orb::ui {

// A short notice at the top of a window, centred or at its right, at most 350 px wide: an icon for
// its kind, a title, a text and a close cross. Several notices in one place stack downwards in the
// order they came. Each closes itself after its display time (counted only while it is shown) or by
// its cross, and deletes itself when it closes.
class Toast : public QWidget {
    Q_OBJECT
public:
    using Kind = Notice::Kind;
    static constexpr int MaxWidth = 350;

    using QWidget::show;
    // Shows a notice in the window of `anyWidgetOfTheWindow`; the window owns it. Every notice of
    // the program comes this way, whichever model or widget gave it.
    static Toast *show(QWidget *anyWidgetOfTheWindow, const Notice &notice, bool closable = true);

    // Where the stack starts below the window's top edge when this notice is the first; notices
    // of the device screens start below the top bar.
    void setTopMargin(int pixels);

    Kind kind() const { return m_kind; }
    QString title() const;
    QString text() const;
    // The window's notices that are showing, top first.
    static QList<Toast *> shownIn(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Toast(QWidget *window, const Notice &notice, bool closable);
    static void arrange(QWidget *window);

    Kind m_kind;
    Notice::Place m_place;
    QTimer *m_timer;
    QLabel *m_title;
    QLabel *m_text;
    quint64 m_order;
    int m_topMargin;
};

} // namespace t3orb::ui
