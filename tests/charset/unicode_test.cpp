#include <gtest/gtest.h>

#include "charset/unicode.h"

namespace tht {
namespace {

// UTF-16 in pieces gives what it gives whole: a unit or a surrogate pair cut
// between pieces waits for the next one.
TEST(Unicode, Utf16InPiecesAsWhole) {
    const std::string bytes("a\0\x3D\xD8\x00\xDE\xF1\0\x00\xD8", 10);  // a, U+1F600, ñ, a lone lead surrogate
    const std::string whole = toUtf8(fromUtf16(bytes, Utf16Order::LittleEndian));
    EXPECT_EQ(whole, "a\xF0\x9F\x98\x80\xC3\xB1\xEF\xBF\xBD");
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::string out;
        const std::size_t used = appendUtf16AsUtf8(bytes.substr(0, cut), Utf16Order::LittleEndian, false, out);
        EXPECT_LE(used, cut);
        appendUtf16AsUtf8(bytes.substr(used), Utf16Order::LittleEndian, true, out);
        EXPECT_EQ(out, whole) << cut;
    }
    std::string odd;
    appendUtf16AsUtf8(std::string("a\0b", 3), Utf16Order::LittleEndian, true, odd);
    EXPECT_EQ(odd, "a\xEF\xBF\xBD");  // half a unit at the end
}

}  // namespace
}  // namespace tht
