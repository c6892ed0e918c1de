/*
 * Checks ByteMap, which carries each byte of a single-byte code page to the windows-1252 byte for
 * the same character. ByteMap::between gives a map only for page pairs that qualify. fate sorts
 * each byte as Unreadable, Lost or neither, map gives its one output byte, and append writes a
 * whole text's mapped bytes after what the output already holds. The tests compare each of these
 * with decoding by the source page and encoding by windows1252().
 */
#include <gtest/gtest.h>

#include "charset/byte_map.h"
#include "charset/unicode.h"
#include "platform/code_pages.h"

namespace tht {
namespace {

TEST(ByteMap, UndefinedBytesAreNoCharacters) {
    // windows-1252 leaves five bytes undefined, which the system reads as C1
    // control characters; ISO-8859-15 gives 0x80-0x9F to those controls.
    const CodePage iso = openCodePage("ISO-8859-15");
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_FALSE(windows1252().readsAsCharacter(b)) << int(b);
        EXPECT_TRUE(iso.readsAsCharacter(b)) << int(b);
        // These bytes read as characters in ISO-8859-15, but windows-1252 has no byte for them, so
        // their fate is Lost, not Unreadable. Unreadable is kept for bytes the source page itself
        // does not read.
        EXPECT_EQ(ByteMap::between(iso, windows1252())->fate(b), ByteMap::Fate::Lost);
    }
    // 0x80 sits among the C1 bytes yet is defined in windows-1252, so not every byte from 0x80 to
    // 0x9F is undefined there.
    EXPECT_TRUE(windows1252().readsAsCharacter(0x80));
    EXPECT_FALSE(openCodePage("ISO-8859-7").readsAsCharacter(0xAE));
}

// between returns an empty optional unless both pages are single-byte and their printable ASCII
// bytes mean ASCII. Each unmapped case breaks one of these rules, and windows-1252 to UTF-8 shows
// that the target page is held to them too.
TEST(ByteMap, OnlyBetweenSingleBytePagesWhosePrintableAsciiIsAscii) {
    const struct {
        const char* from;
        const char* to;
        bool mapped;
    } cases[] = {
        {"windows-1252", "windows-1252", true},
        {"ISO-8859-15", "windows-1252", true},
        {"ibm-850", "windows-1252", true},  // its control characters differ, its printable ASCII does not
        {"ISO-8859-7", "windows-1252", true},
        {"UTF-8", "windows-1252", false},
        {"Shift_JIS", "windows-1252", false},
        {"ibm-037", "windows-1252", false},  // EBCDIC: "A" is not byte 0x41
        {"windows-1252", "UTF-8", false},
    };
    for (const auto& c : cases) {
        const CodePage from = openCodePage(c.from), to = openCodePage(c.to);
        EXPECT_EQ(ByteMap::between(from, to).has_value(), c.mapped) << c.from << " to " << c.to;
    }
}

const char* const kPages[] = {"windows-1252", "ISO-8859-15", "ISO-8859-7", "windows-1253", "ibm-850"};

// For every byte of every page in kPages, an Unreadable byte maps to "?", and any other byte maps
// to what windows1252() encodes for the page's decoding of it.
TEST(ByteMap, EachByteBecomesWhatItsCharacterBecomes) {
    const CodePage& tables = windows1252();
    for (const char* name : kPages) {
        const CodePage page = openCodePage(name);
        const auto map = ByteMap::between(page, tables);
        ASSERT_TRUE(map) << name;
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            const auto fate = map->fate(static_cast<unsigned char>(b));
            // map yields a single char, so for this comparison to hold, each decoded character
            // here must encode to exactly one byte.
            EXPECT_EQ(std::string(1, map->map(static_cast<unsigned char>(b))),
                      fate == ByteMap::Fate::Unreadable ? "?" : tables.encode(page.decode(byte)))
                << name << " byte " << b;
            EXPECT_EQ(fate == ByteMap::Fate::Unreadable, !page.readsAsCharacter(static_cast<unsigned char>(b)))
                << name << " byte " << b;
            // Lost means a readable byte whose character encodes as "?". The byte '?' itself
            // encodes that way as its true value, so it is excluded.
            EXPECT_EQ(fate == ByteMap::Fate::Lost, page.readsAsCharacter(static_cast<unsigned char>(b)) &&
                                                       tables.encode(page.decode(byte)) == "?" && b != '?')
                << name << " byte " << b;
        }
    }
}

TEST(ByteMap, LongTextAsByteByByte) {
    // Runs of ASCII are stepped over sixteen or eight bytes at a time: lengths and places around that.
    for (const char* name : kPages) {
        const CodePage page = openCodePage(name);
        const auto map = ByteMap::between(page, windows1252());
        ASSERT_TRUE(map);
        // Lengths fall on both sides of 8 and 16, and at steps by 3. When at == length the text
        // has no odd byte at all; for example, length 9 tries at 0, 3, 6 and 9.
        for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
            for (std::size_t at = 0; at <= length; at += 3) {
                // 0xA4: ISO-8859-15 gives 0x80, which it would map again.
                for (unsigned char odd : {0xAE, 0xE1, 0x7F, 0x1A, 0x81, 0xD2, 0xA4, 0x3F}) {
                    std::string text(length, ' ');
                    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
                    if (at < length) text[at] = static_cast<char>(odd);
                    // Texts longer than two bytes end in a non-ASCII byte, so the tail after any
                    // run that stops short of the end must still be mapped.
                    if (length > 2) text[length - 1] = static_cast<char>(0xE9);
                    std::string expected;
                    // The expected text is built with map one byte at a time, so append is held to
                    // map rather than to either page's tables.
                    for (unsigned char b : text) expected += map->map(b);
                    // out starts with "<" to show that append adds after existing content instead
                    // of replacing it.
                    std::string out = "<";
                    map->append(text, out);
                    EXPECT_EQ(out, "<" + expected) << name << " " << length << " " << at << " " << int(odd);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tht
