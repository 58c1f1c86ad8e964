#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace t3orb::ui {

// Keeps the keyboard inside a widget that covers its window (an overlay) while it shows: the
// focus moves into it when it appears, Tab and Backtab go round its own controls only, and when
// it goes the focus returns to the control that had it before. Without this Tab walks into the
// page under the overlay and Space there acts on what the person cannot see.
class FocusTrap : public QObject {
public:
    // Watches `overlay` from now on; the overlay owns the trap.
    explicit FocusTrap(QWidget *overlay);

    // The control the focus returns to when the overlay goes (the one that had it before).
    QWidget *opener() const { return m_opener; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enter();
    void leave();
    bool step(bool forward);
    bool isStop(const QWidget *widget) const;

    QWidget *m_overlay;
    QPointer<QWidget> m_opener;
};

} // namespace t3orb::ui
