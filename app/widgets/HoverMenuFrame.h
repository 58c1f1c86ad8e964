#pragma once

#include <QFrame>

namespace t3orb::ui {

// The look and the pointer signals of the small menus that open while the pointer rests on
// something (a hotspot, a row's menu icon): a raised rounded panel that says when the pointer
// comes and goes, so that its owner can time the closing over both.
class HoverMenuFrame : public QFrame {
    Q_OBJECT
public:
    explicit HoverMenuFrame(QWidget *parent = nullptr);

signals:
    void entered();
    void left();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace t3orb::ui
