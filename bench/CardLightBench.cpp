#include "home/ui/ConicLight.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <functional>

using namespace t3orb;

namespace {

// One frame of the light running around a mouse's card on the home screen, between the card's
// still layers as the card lays them: a card of the home screen's size, a turn every 4 s at 60
// frames a second.
void BM_CardLightFrame(benchmark::State &state) {
    const QSize size(240, 330);
    const QRectF card(0, 0, 240, 325);
    const auto layer = [&](QImage::Format format, const std::function<void(QPainter &)> &draw) {
        QImage image(size, format);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        draw(painter);
        return image;
    };
    const QColor shimmer(0xE1, 0xBE, 0xE7);
    QColor clear = shimmer;
    clear.setAlpha(0);
    ui::ConicLight light;
    light.prepare(size, 1.0, card.center());
    light.setStops({{0.0, clear}, {0.15, shimmer}, {0.30, clear}, {1.0, clear}});
    light.setLayers(layer(QImage::Format_ARGB32_Premultiplied,
                          [&](QPainter &p) {
                              p.setBrush(QColor(0, 0, 0, 110));
                              p.drawRoundedRect(card.translated(0, 5), 16, 16);
                              p.setBrush(QColor(255, 255, 255, 18));
                              p.drawRoundedRect(card, 16, 16);
                          }),
                    layer(QImage::Format_Alpha8,
                          [&](QPainter &p) {
                              p.setBrush(Qt::black);
                              p.drawRoundedRect(card, 16, 16);
                          }),
                    layer(QImage::Format_ARGB32_Premultiplied, [&](QPainter &p) {
                        p.setBrush(QColor(0x1A, 0x1A, 0x3A, 230));
                        p.drawRoundedRect(card.adjusted(4, 4, -4, -4), 12, 12);
                        p.setBrush(QColor(30, 30, 30)); // the mouse's picture
                        p.drawRect(QRectF(40, 90, 160, 210));
                    }));
    double turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(light.drawBetween(-turn).constBits());
        turn += 360.0 / (4000.0 / (1000.0 / 60));
    }
}
BENCHMARK(BM_CardLightFrame)->Unit(benchmark::kMicrosecond);

} // namespace
