#include "BandedPictures.h"

#include <algorithm>

namespace t3orb::ui {

void BandedPictures::start(const QImage &picture, int bandRows, int imageHeight) {
    m_picture = picture;
    m_bandRows = std::max(1, bandRows);
    m_bands = std::max(1, (imageHeight + m_bandRows - 1) / m_bandRows);
    m_copies.clear();
    m_sorted = false;
}

void BandedPictures::add(QPoint at, double opacity) {
    m_copies.push_back({at, opacity});
    m_sorted = false;
}

int BandedPictures::bandOf(const Copy &copy) const {
    return std::clamp(copy.at.y() / m_bandRows, 0, m_bands - 1);
}

// A counting sort by the band of each copy's top row, which keeps their order within a band.
void BandedPictures::sortIntoBands() {
    m_bandStarts.assign(static_cast<size_t>(m_bands) + 1, 0);
    for (const Copy &copy : m_copies)
        ++m_bandStarts[static_cast<size_t>(bandOf(copy)) + 1];
    for (size_t band = 0; band < static_cast<size_t>(m_bands); ++band)
        m_bandStarts[band + 1] += m_bandStarts[band];
    m_next.assign(m_bandStarts.begin(), m_bandStarts.end() - 1);
    m_byBand.resize(m_copies.size());
    for (size_t i = 0; i < m_copies.size(); ++i)
        m_byBand[static_cast<size_t>(m_next[static_cast<size_t>(bandOf(m_copies[i]))]++)] =
            static_cast<int>(i);
    m_sorted = true;
}

void BandedPictures::draw(const Pixels &image, RowSpan rows) {
    if (rows.first <= 0 && rows.last == RowSpan{}.last) {
        for (const Copy &copy : m_copies)
            blendPicture(image, m_picture, copy.at, copy.opacity);
        return;
    }
    if (!m_sorted)
        sortIntoBands();
    // The copies that start in this band or in the bands above it that they reach down from,
    // in the order they were added.
    const int band = rows.first / m_bandRows;
    if (band < 0 || band >= m_bands)
        return;
    const int reach = (m_picture.height() - 1 + m_bandRows - 1) / m_bandRows;
    m_inBand.assign(m_byBand.begin() + m_bandStarts[static_cast<size_t>(std::max(0, band - reach))],
                    m_byBand.begin() + m_bandStarts[static_cast<size_t>(band) + 1]);
    std::sort(m_inBand.begin(), m_inBand.end());
    for (const int i : m_inBand) {
        const Copy &copy = m_copies[static_cast<size_t>(i)];
        blendPicture(image, m_picture, copy.at, copy.opacity, rows);
    }
}

} // namespace t3orb::ui
