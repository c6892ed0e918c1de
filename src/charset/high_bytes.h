#pragma once
// The bytes above 127 of a text, found without a test of every byte: most of
// a TUXA line or a table field is ASCII, which every page we carry bytes
// between keeps as it is.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tht {

// f(i) for the index of each byte above 127 of the n bytes at text, in
// order, until f gives false. f may change the byte at i and those before
// it, never one after it.
template <class F>
void forEachHighByte(const char* text, std::size_t n, F&& f) {
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen at a time, the last sixteen overlapping those before.
    auto highIn = [&](std::size_t at) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at))));
    };
    if (n >= 16) {
        for (; i + 16 <= n; i += 16)
            for (unsigned high = highIn(i); high != 0; high &= high - 1)
                if (!f(i + static_cast<std::size_t>(std::countr_zero(high)))) return;
        if (i < n)
            for (unsigned high = highIn(n - 16) & (0xFFFFu << (16 - (n - i))); high != 0; high &= high - 1)
                if (!f(n - 16 + static_cast<std::size_t>(std::countr_zero(high)))) return;
        return;
    }
#endif
    if (n >= 8 && n <= 16) {  // a short text is first tested whole, as two words
        constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
        std::uint64_t first, last;
        std::memcpy(&first, text, 8);
        std::memcpy(&last, text + n - 8, 8);
        if (((first | last) & kHighBits) == 0) return;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80 && !f(i)) return;
}

}  // namespace tht
