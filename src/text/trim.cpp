#include "text/trim.h"

#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tht {

std::string_view LTrim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string Iniciales(std::string_view text) {
    std::string result;
    for (std::size_t p = 0; p + 1 < text.size(); ++p)
        if (text[p] == ' ') result.push_back(text[p + 1]);
    return result;
}

// Fixed columns end in long runs of padding: they are stepped over sixteen at a time.
std::string_view RTrim(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
#ifdef __SSE2__
    const __m128i spaces = _mm_set1_epi8(' ');
    while (last - first >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - 16));
        const auto others = static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(block, spaces)));
        if (others != 0) {  // the last byte that is no space is in this block: drop the spaces after it
            last -= std::countl_zero(others);
            return {first, static_cast<std::size_t>(last - first)};
        }
        last -= 16;
    }
#else
    constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
    for (std::uint64_t block; last - first >= 8; last -= 8) {
        std::memcpy(&block, last - 8, sizeof block);
        if (block != kSpaces) break;
    }
#endif
    while (last > first && last[-1] == ' ') --last;
    return {first, static_cast<std::size_t>(last - first)};
}

std::string_view AllTrim(std::string_view text) { return LTrim(RTrim(text)); }

}  // namespace tht
