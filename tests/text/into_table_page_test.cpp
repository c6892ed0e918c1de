// Every route by which a line enters the tables' page, and what it tells of
// the characters that did not arrive as they were.
#include <gtest/gtest.h>

#include "charset/unicode.h"
#include "platform/code_pages.h"
#include "text/into_table_page.h"

namespace tht {
namespace {

using Lines = IntoTablePage::Lines;

struct Told {
    bool unreadable;
    std::string value;
    bool operator==(const Told&) const = default;
};

void PrintTo(const Told& t, std::ostream* os) { *os << (t.unreadable ? "unreadable " : "lost ") << t.value; }

TEST(IntoTablePage, EachRouteCarriesTheLineAndTellsWhatBecameAQuestionMark) {
    const struct {
        const char* page;
        Lines lines;
        std::string bytes;
        std::string tablePage;  // the line that arrives, as UTF-8
        std::vector<Told> told;
        std::int64_t utf8Lines = 0, pageLines = 0;
    } cases[] = {
        // The tables' own page: a copy, which only its five undefined bytes change.
        {"windows-1252", Lines::InPage, "1A2-01     Aula \xF1.01  \x80", "1A2-01     Aula ñ.01  €", {}},
        {"windows-1252", Lines::InPage, "1A2-01     Aula \x81.01     Planta", "1A2-01     Aula ?.01     Planta",
         {{true, "\"Aula ?.01\": \"?\" en lugar del byte 0x81, que no es ningún carácter en windows-1252"}}},
        // Another single-byte page: a byte map.
        {"ibm-850", Lines::InPage, "1A2-01     Aula \xB0.01  Pabell\xA2n A", "1A2-01     Aula ?.01  Pabellón A",
         {{false, "\"Aula ?.01\": \"?\" en lugar de \"░\" (U+2591)"}}},
        {"ISO-8859-15", Lines::InPage, "1Aula \x85 \xA4", "1Aula ? €",
         {{false, "\"1Aula ? €\": \"?\" en lugar del carácter de control U+0085"}}},
        {"ISO-8859-7", Lines::InPage, "\xE1\xAE", "??",
         {{false, "\"??\": \"?\" en lugar de \"α\" (U+03B1)"},
          {true, "\"??\": \"?\" en lugar del byte 0xAE, que no es ningún carácter en ISO-8859-7"}}},
        // UTF-8: each sequence decoded; what is no sequence is unreadable, byte by byte or a cut sequence at once.
        {"UTF-8", Lines::InPage, "Garc\xC3\xAD" "a \xE2\x96\x91 \xE1" "b \xE2\x82", "García ? ?b ?",
         {{false, "\"García ? ?b ?\": \"?\" en lugar de \"░\" (U+2591)"},
          {true, "\"García ? ?b ?\": \"?\" en lugar del byte 0xE1, que no es ningún carácter en UTF-8"},
          {true, "\"García ? ?b ?\": \"?\" en lugar de los bytes 0xE2 0x82, que no son ningún carácter en UTF-8"}}},
        {"windows-1252", Lines::Utf8, "\xEF\xBF\xBD?", "??",  // U+FFFD: what a UTF-16 file could not say
         {{true, "\"??\": \"?\" en lugar de un carácter que no se puede leer en UTF-8"}}},
        // Each line in the form it is in, where no page was named.
        {"windows-1252", Lines::Utf8OrPage, "Garc\xC3\xAD" "a", "García", {}, 1, 0},
        {"windows-1252", Lines::Utf8OrPage, "S\xE1" "ez", "Sáez", {}, 0, 1},
        {"windows-1252", Lines::Utf8OrPage, "plain", "plain", {}, 0, 0},
        {"windows-1252", Lines::Utf8OrPage, "Garc\xC3\xAD" "a S\xE1" "ez", "García S?ez",  // UTF-8 but for a byte
         {{true, "\"García S?ez\": \"?\" en lugar del byte 0xE1, que no es ningún carácter en UTF-8"}}, 1, 0},
        {"windows-1252", Lines::Utf8OrPage, "S\xE1" "ez \x9D", "Sáez ?",
         {{true, "\"Sáez ?\": \"?\" en lugar del byte 0x9D, que no es ningún carácter en windows-1252"}}, 0, 1},
        {"ibm-850", Lines::Utf8OrPage, "\xA2 \xB0", "ó ?", {{false, "\"ó ?\": \"?\" en lugar de \"░\" (U+2591)"}}, 0, 1},
        // A page of more than one byte a character: decoded, then encoded.
        {"Shift_JIS", Lines::InPage, "A\x82\xA0", "A?", {{false, "\"A?\": \"?\" en lugar de \"あ\" (U+3042)"}}},
        {"Shift_JIS", Lines::Utf8OrPage, "\xC3\xB1", "ñ", {}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + ": " + testing::PrintToString(c.bytes));
        const CodePage page = openCodePage(c.page);
        IntoTablePage converter(page, c.lines);
        std::string line = c.bytes;
        CharacterTally tally;
        const std::string_view out = converter.convert(line.data(), line.size(), 7, tally);
        EXPECT_EQ(toUtf8(windows1252().decode(out)), c.tablePage);
        EXPECT_EQ(converter.lastLineChanged(), !c.told.empty());
        std::vector<Told> told;
        for (const CharacterLost& lost : tally.lost) {
            EXPECT_EQ(lost.line, 7);
            told.push_back({lost.unreadable, lost.value});
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(tally.utf8Lines, c.utf8Lines);
        EXPECT_EQ(tally.pageLines.count, c.pageLines);
        if (page.isSingleByte() || page.isUtf8()) {
            EXPECT_EQ(out.data(), line.data()) << "converted in place";
        }
    }
}

TEST(IntoTablePage, LongLinesAsCharacterByCharacter) {
    // Bytes above 127 are found sixteen at a time: places around those blocks.
    const CodePage page = openCodePage("ibm-850");
    IntoTablePage converter(page, Lines::Utf8OrPage);
    for (std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 40u}) {
        for (std::size_t at = 0; at < length; at += 3) {
            for (unsigned char odd : {0xB0, 0xA2, 0x7F, 0x1A}) {  // ICU's ibm-850 moves some control characters
                std::string line(length, 'a');
                line[at] = static_cast<char>(odd);
                const std::string expected = windows1252().encode(page.decode(line));
                CharacterTally tally;
                EXPECT_EQ(converter.convert(line.data(), line.size(), 1, tally), expected)
                    << length << " " << at << " " << int(odd);
                EXPECT_EQ(tally.lost.size(), expected[at] == '?' ? 1u : 0u) << length << " " << at << " " << int(odd);
            }
        }
    }
}

}  // namespace
}  // namespace tht
