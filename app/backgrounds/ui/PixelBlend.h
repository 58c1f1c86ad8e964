#pragma once

#include <QRgb>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define T3ORB_PIXEL_SSE2 1
#include <emmintrin.h>
#include <immintrin.h>
#endif

// Blending for the software backgrounds: a colour over premultiplied ARGB32 pixels, one pixel at
// a time and, where the processor has SSE2 (every x86-64 does), four at a time.
//
// Source-over of a colour K (not premultiplied) with alpha A at coverage c over a premultiplied
// pixel P is P + A·c·(K − P) in every channel (K's alpha counted as 255): one product per
// channel. The weight A·c is given in 128ths, so that the products fit 16 bits.
namespace t3orb::ui::pixel {

constexpr int FullWeight = 128;

// What a coverage (0–1) is multiplied by to give the weight of `colour`: its alpha in 128ths.
inline float weightScale(QRgb colour) {
    return qAlpha(colour) * (FullWeight / 255.0f);
}

// `colour` (not premultiplied) over `under` at `weight` (0–128).
inline void blend(QRgb &under, QRgb colour, int weight) {
    const auto channel = [&](int shift) {
        const int p = (under >> shift) & 0xff;
        const int k = shift == 24 ? 255 : (colour >> shift) & 0xff;
        return static_cast<quint32>(p + (((k - p) * weight + FullWeight / 2) >> 7)) << shift;
    };
    under = channel(24) | channel(16) | channel(8) | channel(0);
}

// `colour` over `under` at coverage `cover` (0–1).
inline void blendCovered(QRgb &under, QRgb colour, float cover) {
    blend(under, colour, qRound(cover * weightScale(colour)));
}

// A premultiplied pixel scaled by `a`/255, rounded as QPainter rounds.
inline QRgb scaled(QRgb pixel, quint32 a) {
    quint32 redBlue = (pixel & 0xff00ff) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 alphaGreen = ((pixel >> 8) & 0xff00ff) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// Premultiplied `top` over premultiplied `bottom`.
inline QRgb laidOver(QRgb top, QRgb bottom) {
    return top + scaled(bottom, 255 - qAlpha(top));
}

#ifdef T3ORB_PIXEL_SSE2

// Code that used the wide AVX registers (in Qt or the C library) may leave their upper halves
// marked in use; until that is cleared, every SSE instruction the compiler emits for this
// baseline build waits on them, and the drawing runs at half speed. Called before each batch of
// drawing; does nothing on processors without AVX.
void clearUpperVectorState();

// A colour (not premultiplied, its alpha counted as 255) spread to 16-bit lanes for two pixels,
// ready for `blendFour`.
inline __m128i spreadColour(QRgb colour) {
    return _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour | 0xff000000)),
                             _mm_setzero_si128());
}

// `colour` (from `spreadColour`) over the four pixels at `pixels`, at the weights in the four
// 32-bit lanes of `weights` (0–128 each; 0 leaves a pixel as it is).
inline void blendFour(QRgb *pixels, __m128i weights, __m128i colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights16 = _mm_packs_epi32(weights, weights);    // w0 w1 w2 w3 w0 w1 w2 w3
    const __m128i pairs = _mm_unpacklo_epi16(weights16, weights16); // w0 w0 w1 w1 w2 w2 w3 w3
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
    const __m128i half = _mm_set1_epi16(FullWeight / 2);
    const auto mix = [&](__m128i weight, __m128i under16) {
        const __m128i step = _mm_mullo_epi16(_mm_sub_epi16(colour, under16), weight);
        return _mm_add_epi16(under16, _mm_srai_epi16(_mm_add_epi16(step, half), 7));
    };
    const __m128i low = mix(_mm_unpacklo_epi32(pairs, pairs), _mm_unpacklo_epi8(under, zero));
    const __m128i high = mix(_mm_unpackhi_epi32(pairs, pairs), _mm_unpackhi_epi8(under, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels), _mm_packus_epi16(low, high));
}

// One colour to blend over groups of four pixels at their coverages.
struct FourPixelBrush {
    __m128 weights;  // a coverage of 1 as a weight
    __m128 rounding; // to the nearest weight
    __m128i colour;  // from `spreadColour`

    explicit FourPixelBrush(QRgb rgba)
        : weights(_mm_set1_ps(weightScale(rgba))), rounding(_mm_set1_ps(0.5f)),
          colour(spreadColour(rgba)) {}

    // Over the four pixels at `pixels`, at coverages `cover` (0–1 each).
    void blend(QRgb *pixels, __m128 cover) const {
        blendFour(pixels, _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(cover, weights), rounding)),
                  colour);
    }
};

#else

inline void clearUpperVectorState() {}

#endif

} // namespace t3orb::ui::pixel
