/*
 * Converts between UTF-8, UTF-16 bytes and UTF-32 strings, turning each invalid sequence into
 * kReplacementChar rather than failing. appendUtf8Decoded is the UTF-8 decoder that fromUtf8
 * wraps, and appendUtf8 encodes one character, which toUtf8 repeats over a string. Both UTF-16
 * entry points share eachUtf16Character, which reads units in the given byte order and joins
 * surrogate pairs. For input that arrives in pieces, it also gives how many bytes it consumed, so
 * the caller can carry the rest into the next piece.
 */
#include "charset/unicode.h"

namespace tht {

void appendUtf8Decoded(std::string_view bytes, std::u32string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned char b = *p;
        if (b < 0x80) {
            out.push_back(b);
            ++p;
            continue;
        }
        int extra;
        char32_t c;
        char32_t min;
        // Lead bytes 0x80-0xC1 and 0xF5-0xFF fall to the last branch; min catches the remaining
        // overlong forms, e.g. E0 80 80 decodes to 0, which is below 0x800.
        if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1F; min = 0x80; }
        else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0F; min = 0x800; }
        else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; min = 0x10000; }
        else { out.push_back(kReplacementChar); ++p; continue; }
        const unsigned char* q = p + 1;
        int i = 0;
        // Stops at the first byte that is not 10xxxxxx, or at the end, so i counts the
        // continuation bytes actually taken.
        for (; i < extra && q < end && (*q & 0xC0) == 0x80; ++i, ++q) c = (c << 6) | (*q & 0x3F);
        if (i < extra || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacementChar);
            // A cut-short sequence resumes at the byte that broke it, so an ASCII byte after a
            // lone lead is still decoded; a complete but invalid one (overlong, surrogate, above
            // 0x10FFFF) is skipped whole as one U+FFFD.
            p = (i < extra) ? q : p + 1 + extra;
            continue;
        }
        out.push_back(c);
        p = q;
    }
}

std::u32string fromUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    appendUtf8Decoded(bytes, out);
    return out;
}

void appendUtf8(char32_t c, std::string& out) {
    // Surrogates and values above 0x10FFFF have no UTF-8 form, so they are written as the three
    // bytes of U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    // One byte per character is only the lower bound; wider characters make the string grow
    // further.
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(c, out);
    return out;
}

namespace {

// Each character of UTF-16 bytes to f, from the first; gives how many bytes
// it took, leaving what the next piece may complete unless atEnd.
template <class F>
std::size_t eachUtf16Character(std::string_view bytes, Utf16Order order, bool atEnd, F&& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // An odd last byte is not counted as a unit; it is handled after the loop.
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char16_t {
        return order == Utf16Order::LittleEndian ? char16_t(p[2 * i] | (p[2 * i + 1] << 8))
                                                 : char16_t((p[2 * i] << 8) | p[2 * i + 1]);
    };
    for (std::size_t i = 0; i < units; ++i) {
        char16_t u = unit(i);
        // A lead surrogate in the last unit of a piece that is not the last is left unconsumed:
        // returning 2 * i makes the caller send it again with the next piece, where its trail may
        // be.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 == units && !atEnd) return 2 * i;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            char16_t v = unit(i + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // For example, D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
                f(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(v) - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone trail surrogate, or a lead not followed by a trail, becomes U+FFFD, and the
        // following unit is read on its own.
        f((u >= 0xD800 && u <= 0xDFFF) ? kReplacementChar : char32_t(u));
    }
    if (bytes.size() % 2 == 0) return bytes.size();
    // Half a unit is kept for the next piece; at the end it can never be completed, so it becomes
    // one U+FFFD.
    if (!atEnd) return bytes.size() - 1;
    f(kReplacementChar);
    return bytes.size();
}

}  // namespace

std::u32string fromUtf16(std::string_view bytes, Utf16Order order) {
    std::u32string out;
    out.reserve(bytes.size() / 2);
    eachUtf16Character(bytes, order, true, [&](char32_t c) { out.push_back(c); });
    return out;
}

std::size_t appendUtf16AsUtf8(std::string_view bytes, Utf16Order order, bool atEnd, std::string& out) {
    return eachUtf16Character(bytes, order, atEnd, [&](char32_t c) { appendUtf8(c, out); });
}

}  // namespace tht
