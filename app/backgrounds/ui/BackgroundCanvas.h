#pragma once

#include "BackgroundAnimation.h"
#include "BackgroundPainter.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace t3orb::ui {

class FrameLoop;

// Shows a software-drawn background: each frame the painter draws its canvas and the widget
// copies it to the screen. A background whose frames cover every pixel is drawn at the paint
// straight into the window's own picture instead, which spares that copy; its canvas is drawn
// only for a paint that covers part of the widget or goes elsewhere (a grab).
class BackgroundCanvas : public QWidget, public BackgroundAnimation {
    Q_OBJECT
public:
    BackgroundCanvas(std::unique_ptr<BackgroundPainter> painter, std::function<qint64()> clock,
                     QWidget *parent = nullptr);
    ~BackgroundCanvas() override;

    void setRunning(bool running) override;
    bool isRunning() const override;
    void stepFrame(qint64 now) override;
    void pointerMoved(QPointF position, qint64 now) override;
    void pointerPressed(QPointF position, qint64 now) override;

    BackgroundPainter &painter() { return *m_painter; }
    // Where the canvas learns the screen's device pixel ratio: the widget's, unless a test
    // gives another.
    void setPixelRatioSource(std::function<qreal()> source) { m_pixelRatio = std::move(source); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One frame; whether it changed the canvas and asked for a paint.
    bool advance(qint64 now);
    // Draws the painter's frame straight into the window's own picture, where Qt paints this
    // whole widget into a picture the frame can be drawn into as it is; whether it could.
    bool drawIntoWindow(QPainter &painter);

    std::unique_ptr<BackgroundPainter> m_painter;
    std::function<qint64()> m_clock;
    FrameLoop *m_loop;
    std::function<qreal()> m_pixelRatio;
    qreal m_drawnRatio = 0; // the ratio the canvas was last made for
    bool m_started = false;
    // Whether the canvas shows the painter's state now: a painter that covers every pixel moves
    // on at each frame and draws at the paint, into the window where it can.
    bool m_canvasCurrent = false;
};

} // namespace t3orb::ui
