#pragma once

#include "SoftRaster.h"

#include <QImage>
#include <QPoint>

#include <vector>

namespace t3orb::ui {

// Many copies of one small picture laid into an image at their own opacities, drawable a band of
// rows at a time: each band right after its rows were written, while they are in the cache,
// instead of reaching back into memory for thousands of short rows later. Where copies overlap,
// the result is that of laying them down one after the other, in the order they were added.
class BandedPictures {
public:
    // Starts a frame of copies of `picture`, drawn in bands of `bandRows` rows from row 0 of an
    // image `imageHeight` rows high.
    void start(const QImage &picture, int bandRows, int imageHeight);
    // One copy, its top left corner on the device pixel `at`, at `opacity` (0–1).
    void add(QPoint at, double opacity);
    // Draws the copies within `rows`: a band as `start` set them (first row a multiple of the
    // band's rows), or all rows (the default span) to draw every copy at once.
    void draw(const Pixels &image, RowSpan rows = {});

private:
    struct Copy {
        QPoint at;
        double opacity;
    };
    int bandOf(const Copy &copy) const;
    void sortIntoBands();

    QImage m_picture;
    int m_bandRows = 1;
    int m_bands = 0;
    std::vector<Copy> m_copies; // in the order they were added
    bool m_sorted = false;
    std::vector<int> m_bandStarts; // per band: where its copies start in m_byBand
    std::vector<int> m_byBand;     // indices of copies, by the band of their top row
    std::vector<int> m_next;       // the counting sort's cursors
    std::vector<int> m_inBand;     // the copies one band draws
};

} // namespace t3orb::ui
