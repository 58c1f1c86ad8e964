/*
 * Keeps a snow scene and paints it in layers, doing the costly drawing ahead of the frames. A
 * resize creates or resizes the scene, then renders the sky, the trees and a set of flake sprites
 * at the canvas's pixel ratio. Each frame then only copies or blends those images onto the canvas,
 * at the positions the scene holds. Until the first resize there is no scene, so advancing and
 * drawing do nothing.
 */
#include "SnowPainter.h"

#include "Sprites.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace t3orb::ui {

namespace {
const QColor BackTree(126, 158, 209);
const QColor FrontTree(255, 255, 255);

// The smallest rectangle holding every pixel of `image` that is not clear.
QRect paintedBox(const QImage &image) {
    // Starts null, and uniting a null rectangle with a row's span gives just that span, so an
    // image with no painted pixel returns a null box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(line[first]) == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        // Needs no bounds test: the row is known to hold a painted pixel, where this scan stops at
        // the latest.
        while (qAlpha(line[last]) == 0)
            --last;
        box |= QRect(first, y, last - first + 1, 1);
    }
    return box;
}
} // namespace

void SnowPainter::resize(QSize size, qreal pixelRatio, qint64) {
    if (!m_scene)
        m_scene.emplace(random(), QSizeF(size));
    else
        m_scene->resize(QSizeF(size));
    makeCanvas(size, pixelRatio, Qt::transparent);

    // Shares the canvas's pixels until painted on, when Qt gives the copy its own; size and pixel
    // ratio carry over.
    m_sky = m_canvas;
    {
        QPainter painter(&m_sky);
        QLinearGradient sky(0, 0, 0, size.height());
        sky.setColorAt(0, QColor(0xac, 0xb6, 0xe5));
        sky.setColorAt(1, QColor(0x74, 0xeb, 0xd5));
        painter.fillRect(QRectF(QPointF(), QSizeF(size)), sky);
    }
    m_trees = m_canvas;
    {
        // The block ends this painter before the finished image is scanned for its box.
        QPainter painter(&m_trees);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto &tree : m_scene->backTrees())
            drawTree(painter, tree, BackTree);
        for (const auto &tree : m_scene->frontTrees())
            drawTree(painter, tree, FrontTree);
    }
    m_treesBox = paintedBox(m_trees);
    m_flakes.clear();
    // Appended in order from 0, so a sprite's index in the list is its radius.
    for (int radius = 0; radius <= 15; ++radius) {
        QImage flake = radialSprite({{0.0, QColor(255, 255, 255, 255)},
                                     {0.5, QColor(255, 255, 255, 51)},
                                     {1.0, QColor(255, 255, 255, 0)}},
                                    qMax(1, qRound(2 * radius * pixelRatio)));
        flake.setDevicePixelRatio(pixelRatio);
        m_flakes.append(flake);
    }
}

// A trunk and m - 1 pairs of branches that grow shorter towards the top and rise at 30°.
void SnowPainter::drawTree(QPainter &painter, const home::SnowScene::Tree &tree,
                           const QColor &colour) const {
    const double foot = m_scene->groundY();
    const double m = tree.segments;
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(tree.x, foot), QPointF(tree.x, foot - tree.height));
    painter.setPen(QPen(colour, 1));
    const double rise = std::tan(std::numbers::pi / 6);
    for (int i = 1; i < tree.segments; ++i) {
        const double y = foot - i * tree.height / m;
        // With 5 segments and a half width of 50, the lowest pair (i = 1) reaches 50 to each side
        // and the top pair (i = 4) 20.
        const double reach = (m - i + 1) * tree.halfWidth / m;
        painter.drawLine(QPointF(tree.x, y), QPointF(tree.x - reach, y - rise * reach));
        painter.drawLine(QPointF(tree.x, y), QPointF(tree.x + reach, y - rise * reach));
    }
}

void SnowPainter::drawFlakes(QPainter &painter, const QList<home::SnowScene::Flake> &flakes) const {
    for (const auto &flake : flakes) {
        const double r = flake.radius;
        // The radius is clamped to the sprites there are, so the lookup stays in range.
        painter.drawImage(flake.position - QPointF(r, r), m_flakes.at(qBound(0, flake.radius, 15)));
    }
}

void SnowPainter::advance(qint64) {
    if (m_scene)
        m_scene->advance();
}

void SnowPainter::draw() {
    if (!m_scene)
        return;
    QPainter painter(&m_canvas);
    // Replaces the last frame's pixels outright, so the canvas needs no clearing first.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_sky);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawFlakes(painter, m_scene->smallFlakes());
    // Only where trees stand: the rest of the picture is clear, and blending it would cost a
    // pass over the whole canvas.
    const qreal ratio = m_canvas.devicePixelRatio();
    // The source box is in device pixels, the target in the painter's logical units: at a ratio of
    // 2, a box 600 wide is drawn 300 wide.
    painter.drawImage(
        QRectF(QPointF(m_treesBox.topLeft()) / ratio, QSizeF(m_treesBox.size()) / ratio), m_trees,
        m_treesBox);
    drawFlakes(painter, m_scene->largeFlakes());
}

} // namespace t3orb::ui
