#pragma once

#include <QAbstractButton>

namespace t3orb::ui {

// The batch bar's "Select All": a tick box that also shows a half-checked state (a dash) while
// some but not all macros are selected. A click asks the tab to toggle; the state comes from the
// model.
class SelectAllBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit SelectAllBox(QWidget *parent = nullptr);

    void setState(Qt::CheckState state);
    Qt::CheckState state() const { return m_state; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Qt::CheckState m_state = Qt::Unchecked;
};

} // namespace t3orb::ui
