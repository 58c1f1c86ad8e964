#pragma once

#include <QRgb>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define T3ORB_PIXEL_SSE2 1
#include <emmintrin.h>
#include <immintrin.h>
#endif

// Source-over blending of premultiplied ARGB32 pixels for the software backgrounds, one pixel at
// a time and, where the processor has SSE2 (every x86-64 does), four at a time.
namespace t3orb::ui::pixel {

// The four 8-bit channels of `x` times a / 255 (a in 0–255), two channels at a time.
inline quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// `colour` at coverage `cover` (0–255) over `under`.
inline void blend(QRgb &under, QRgb colour, quint32 cover) {
    const quint32 source = cover == 255 ? colour : byteMul(colour, cover);
    const quint32 alpha = source >> 24;
    under = alpha == 255 ? source : source + byteMul(under, 255 - alpha);
}

// The same without a branch, for thin shapes whose edge pixels are most of their pixels.
inline void blendCovered(QRgb &under, QRgb colour, quint32 cover) {
    const quint32 source = byteMul(colour, cover);
    under = source + byteMul(under, 255 - (source >> 24));
}

#ifdef T3ORB_PIXEL_SSE2

// Code that used the wide AVX registers (in Qt or the C library) may leave their upper halves
// marked in use; until that is cleared, every SSE instruction the compiler emits for this
// baseline build waits on them, and the drawing runs at half speed. Called before each batch of
// drawing; does nothing on processors without AVX.
void clearUpperVectorState();

// x · a / 255 in each 16-bit lane, rounded as `byteMul` rounds.
inline __m128i divide255(__m128i product) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), _mm_set1_epi16(0x80)), 8);
}

// One colour, spread to 16-bit lanes for two pixels, ready for `blendFour`.
inline __m128i spreadColour(QRgb colour) {
    return _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), _mm_setzero_si128());
}

// `colour` (from `spreadColour`) over the four pixels at `pixels`, at the coverages in the four
// 32-bit lanes of `covers` (0–255 each; 0 leaves a pixel as it is).
inline void blendFour(QRgb *pixels, __m128i covers, __m128i colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i covers16 = _mm_packs_epi32(covers, covers);     // c0 c1 c2 c3 c0 c1 c2 c3
    const __m128i pairs = _mm_unpacklo_epi16(covers16, covers16); // c0 c0 c1 c1 c2 c2 c3 c3
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
    const __m128i full = _mm_set1_epi16(255);
    const auto half = [&](__m128i cover, __m128i under16) {
        const __m128i source = divide255(_mm_mullo_epi16(colour, cover));
        // The source's alpha (lanes 3 and 7) in every lane of its pixel.
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
        return _mm_add_epi16(source,
                             divide255(_mm_mullo_epi16(under16, _mm_sub_epi16(full, alpha))));
    };
    const __m128i low = half(_mm_unpacklo_epi32(pairs, pairs), _mm_unpacklo_epi8(under, zero));
    const __m128i high = half(_mm_unpackhi_epi32(pairs, pairs), _mm_unpackhi_epi8(under, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels), _mm_packus_epi16(low, high));
}

#else

inline void clearUpperVectorState() {}

#endif

} // namespace t3orb::ui::pixel
