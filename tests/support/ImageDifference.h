#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

// The most two images of one size differ by in any colour channel of any pixel (255 when their
// sizes differ): how far a drawing strays from the one it must look like.
inline int largestDifference(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return 255;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}
