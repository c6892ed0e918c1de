#pragma once
// Conversions between the Unicode encodings the program meets. Invalid input
// never fails: a byte sequence that is no character becomes U+FFFD.
#include <string>
#include <string_view>

namespace tht {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

void appendUtf8Decoded(std::string_view bytes, std::u32string& out);
std::u32string fromUtf8(std::string_view bytes);
void appendUtf8(char32_t c, std::string& out);
std::string toUtf8(std::u32string_view text);

enum class Utf16Order { LittleEndian, BigEndian };
std::u32string fromUtf16(std::string_view bytes, Utf16Order order);
// UTF-16 bytes appended to out as UTF-8, for text that comes in pieces: gives
// how many bytes it took. Unless atEnd, a last unit cut in two, or a lead
// surrogate whose trail may come in the next piece, is left for it.
std::size_t appendUtf16AsUtf8(std::string_view bytes, Utf16Order order, bool atEnd, std::string& out);

}  // namespace tht
