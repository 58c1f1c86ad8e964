#include "PixelBlend.h"

#ifdef T3ORB_PIXEL_SSE2
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace t3orb::ui::pixel {

namespace {

#if defined(__GNUC__) || defined(__clang__)
__attribute__((target("avx"))) void zeroUpper() {
    _mm256_zeroupper();
}
bool hasAvx() {
    return __builtin_cpu_supports("avx");
}
#else
void zeroUpper() {
    _mm256_zeroupper();
}
bool hasAvx() {
    // AVX in the processor (leaf 1, ECX bit 28) and its registers saved by the system (bit 27,
    // then XCR0 bits 1 and 2).
    int info[4];
    __cpuid(info, 1);
    const bool usable = (info[2] & (1 << 28)) && (info[2] & (1 << 27));
    return usable && (_xgetbv(0) & 6) == 6;
}
#endif

} // namespace

void clearUpperVectorState() {
    static const bool avx = hasAvx();
    if (avx)
        zeroUpper();
}

} // namespace t3orb::ui::pixel

#endif
