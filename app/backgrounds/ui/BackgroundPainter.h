#pragma once

#include "backgrounds/BackgroundRandom.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace t3orb::ui {

// One animated background drawn in software: it keeps the animation's state and a canvas that
// each frame draws on (some animations let older frames fade out, so the canvas lasts from one
// frame to the next). Widgets show the canvas; the benchmarks and screenshots drive it directly.
class BackgroundPainter {
public:
    explicit BackgroundPainter(std::unique_ptr<home::BackgroundRandom> random)
        : m_random(std::move(random)) {}
    virtual ~BackgroundPainter() = default;
    BackgroundPainter(const BackgroundPainter &) = delete;
    BackgroundPainter &operator=(const BackgroundPainter &) = delete;

    // The first call starts the animation; later ones follow the window's new size. `now` is the
    // clock's time in ms.
    virtual void resize(QSize size, qreal pixelRatio, qint64 now) = 0;
    // One displayed frame: the state moves on and the canvas is drawn.
    virtual void frame(qint64 now) = 0;

    // A painter whose every frame covers every pixel (no older frame shows through) can also
    // move on without drawing, and draw its state later into the canvas or into another picture
    // of the canvas's size and pixel ratio: the window's own, which spares copying each frame
    // there. frame() is advance() and then draw().
    virtual bool coversEveryPixel() const { return false; }
    virtual void advance(qint64) {}
    virtual void draw() {}
    // draw() into `target` (premultiplied ARGB32 of the canvas's size and ratio) instead of the
    // canvas, which keeps what it showed.
    void drawInto(QImage &target);
    virtual void pointerMoved(QPointF, qint64) {}
    // A click on the background (not on a card or a button).
    virtual void pointerPressed(QPointF, qint64) {}

    const QImage &canvas() const { return m_canvas; }
    // Whether the last frame changed the canvas; one that did not needs no paint.
    bool canvasChanged() const { return m_canvasChanged; }

protected:
    home::BackgroundRandom &random() { return *m_random; }
    // A canvas of `size` window pixels at `pixelRatio`, filled with `fill`.
    void makeCanvas(QSize size, qreal pixelRatio, const QColor &fill);

    QImage m_canvas;
    // Set by a painter whose frame can leave the canvas as it was.
    bool m_canvasChanged = true;

private:
    std::unique_ptr<home::BackgroundRandom> m_random;
};

// A painter whose every frame covers every pixel: a frame is its move and its drawing.
class CoveringPainter : public BackgroundPainter {
public:
    using BackgroundPainter::BackgroundPainter;
    void frame(qint64 now) final {
        advance(now);
        draw();
    }
    bool coversEveryPixel() const final { return true; }
};

// Draws one frame of `painter` on a thread of Qt's global pool, the calling thread waiting for
// it. QPainter splits each large fill into pieces for that pool's threads and waits for them,
// tens of hand-overs a frame that cost more processor time than the fills; on a thread of the
// pool it fills in one piece, and the frame costs one hand-over.
void drawFrameOnPool(BackgroundPainter &painter, qint64 now);
// Runs `draw` so, on a thread of the pool, the calling thread waiting for it.
void drawOnPool(const std::function<void()> &draw);

// The painter of the background `name` ("starry" for a name it does not know). The software
// "particle" field is among them: the OpenGL one is a widget of its own.
std::unique_ptr<BackgroundPainter>
makeBackgroundPainter(const QString &name, std::unique_ptr<home::BackgroundRandom> random);

} // namespace t3orb::ui
