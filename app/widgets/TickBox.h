#pragma once

#include <QAbstractButton>

namespace t3orb::ui {

// A tick box with its text: a rounded square that fills with accent and a white tick when on.
// Checkable; Space or Enter toggles it.
class TickBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit TickBox(const QString &text = {}, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace t3orb::ui
