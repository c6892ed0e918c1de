/*
 * Checks how TextLines::fromBytes turns a file's bytes into lines. It honours a UTF-8 or UTF-16
 * byte-order mark and breaks lines at CR LF, LF or a lone CR. It keeps the lines only up to the
 * first NUL, cutting that line there. Its notes record the mark, lone-CR endings, lost characters
 * and NULs.
 */
#include <gtest/gtest.h>

#include "charset/unicode.h"
#include "platform/code_pages.h"
#include "text/whole_file.h"

namespace tht {
namespace {

using Lines = std::vector<std::string>;

// The lines as UTF-8, for readable cases.
Lines split(const TextLines& t) {
    Lines out;
    // Decodes each line as windows-1252 and re-encodes it as UTF-8, so expected text such as "ñ"
    // can be written plainly.
    for (std::size_t i = 0; i < t.size(); ++i) out.push_back(toUtf8(windows1252().decode(t.line(i))));
    return out;
}

TEST(WholeFile, BreaksMarksAndNul) {
    const struct {
        std::string bytes;
        Lines lines;
        ReadingNotes::Mark mark = ReadingNotes::Mark::None;
        // In these cases this is set only where the file breaks lines with CRs and has no LF.
        // Examples are "a\rb\rc\r" and the UTF-16BE case, whose surrogate pair windows-1252 lacks
        // and so reads as "?".
        bool crLineEnds = false;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\rb\rc\r", {"a", "b", "c"}, ReadingNotes::Mark::None, true},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\x1A" "b", {"a\x1A" "b"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {"\xEF\xBB\xBF" "0TAG\r\n1\xC3\xB1", {"0TAG", "1ñ"}, ReadingNotes::Mark::Utf8},
        {std::string("\xFF\xFE" "a\0\r\0\n\0\xF1\0", 10), {"a", "ñ"}, ReadingNotes::Mark::Utf16LittleEndian},
        {std::string("\xFE\xFF\0a\0\r\xD8\x3D\xDE\x00", 10), {"a", "?"}, ReadingNotes::Mark::Utf16BigEndian, true},
        {"\xF1", {"ñ"}},
        // Marked UTF-8 where the page is named: what is no UTF-8 is "?".
        {"\xEF\xBB\xBF" "a\xC3\r\xB1\n\xC3\xB1", {"a?", "?", "ñ"}, ReadingNotes::Mark::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const TextLines t = TextLines::fromBytes(c.bytes, windows1252());
        EXPECT_EQ(split(t), c.lines);
        EXPECT_EQ(t.notes().mark, c.mark);
        EXPECT_EQ(t.notes().crLineEnds, c.crLineEnds);
    }
}

TEST(WholeFile, EachLineInItsFormAndTheNotesKept) {
    const struct {
        std::string bytes;
        bool guess;
        Lines lines;
        std::int64_t utf8Lines, pageLines;
        std::vector<std::int64_t> lost;  // the lines of the characters lost
        Tally nuls;
        std::optional<std::int64_t> linesAfterNul;
    } cases[] = {
        {"Garc\xC3\xAD" "a\r\n\xC5\x81?\n", true, {"García", "??"}, 2, 0, {2}, {}, {}},
        {"Garc\xC3\xAD" "a\r\n", false, {"GarcÃ­a"}, 0, 0, {}, {}, {}},
        {"Garc\xED" "a\r\n", true, {"García"}, 0, 1, {}, {}, {}},
        {"Garc\xC3\xAD" "a\r\nS\xE1" "ez\r\n", true, {"García", "Sáez"}, 1, 1, {}, {}, {}},
        {"ascii", true, {"ascii"}, 0, 0, {}, {}, {}},
        {std::string("a\nb\0c\0\nd\n", 9), true, {"a", "b"}, 0, 0, {}, {2, 2}, 1},
        {std::string("a\nb\0", 4), false, {"a", "b"}, 0, 0, {}, {1, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const TextLines t = TextLines::fromBytes(c.bytes, windows1252(), c.guess);
        EXPECT_EQ(split(t), c.lines);
        EXPECT_EQ(t.notes().characters.utf8Lines, c.utf8Lines);
        EXPECT_EQ(t.notes().characters.pageLines.count, c.pageLines);
        std::vector<std::int64_t> lost;
        for (const CharacterLost& l : t.notes().characters.lost) lost.push_back(l.line);
        EXPECT_EQ(lost, c.lost);
        EXPECT_EQ(t.notes().nuls.count, c.nuls.count);
        EXPECT_EQ(t.notes().nuls.firstLine, c.nuls.firstLine);
        EXPECT_EQ(t.notes().linesAfterNul, c.linesAfterNul);
    }
}

TEST(WholeFile, UnsplittableCodePagesAreDecodedFirst) {
    // In UTF-16 a line break byte can stand inside a character.
    const TextLines t = TextLines::fromBytes(std::string("\x0A\x01\x0D\x00\x0A\x00", 6), openCodePage("UTF-16LE"));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.line(0), "?");  // U+010A, which the tables' page lacks
    ASSERT_EQ(t.notes().characters.lost.size(), 1u);
    EXPECT_NE(t.notes().characters.lost[0].value.find("U+010A"), std::string::npos);
}

}  // namespace
}  // namespace tht
