#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace t3orb::ui {

// Dims the window under a dialog while the dialog shows, and gives the dialog the dimmed pixels
// that lie under its own rectangle, so a panel with rounded corners can paint its corners with
// them where no compositor makes a window see-through (there they come out black).
class DialogBackdrop : public QWidget {
    Q_OBJECT
public:
    // Covers the window of `dialog`'s parent until `dialog` hides; nothing when it has no parent.
    static DialogBackdrop *cover(QWidget *dialog);

    // What lies under `dialog` now, dimmed; empty when the dialog reaches outside the window.
    QPixmap underneath(const QWidget &dialog) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DialogBackdrop(QWidget *window, QWidget *dialog);

    QPointer<QWidget> m_dialog;
};

} // namespace t3orb::ui
