/*
 * Tests LineReader on bytes held in memory and on paths on disk. readAll collects each line,
 * decoded from windows-1252 into UTF-8 for readable expectations, together with its line number
 * and the reader's notes. The cases cover line breaks, Ctrl-Z, byte order marks, NULs, guessing
 * UTF-8 line by line, UTF-16, lines crossing the reader's chunks, characters lost in conversion,
 * and the error for a path that cannot be read.
 */
#include <gtest/gtest.h>

#include "charset/unicode.h"
#include "platform/code_pages.h"
#include "platform/error.h"
#include "support/restrict_false_positive.h"
#include "support/temp_dir.h"
#include "text/line_reader.h"

namespace tht {
namespace {

using Lines = std::vector<std::string>;

// The lines as UTF-8, for readable cases.
Lines readAll(std::string bytes, const CodePage& cp = windows1252(), bool guessUtf8 = false,
              ReadingNotes* notes = nullptr, std::vector<std::int64_t>* numbers = nullptr) {
    // Lines are decoded as windows-1252 whatever cp the reader got; the UTF-16 cases still expect
    // "Peña", so the reader's output is in that page either way.
    LineReader reader(std::make_unique<MemorySource>(std::move(bytes)), cp, guessUtf8);
    Lines lines;
    for (std::string_view line; reader.next(line);) {
        lines.push_back(toUtf8(windows1252().decode(line)));
        // lineNumber is read straight after next, so it is the number of the line just returned.
        if (numbers) numbers->push_back(reader.lineNumber());
    }
    // The notes are copied only after next has returned false, when the whole input has been read.
    if (notes) *notes = reader.notes();
    return lines;
}

TEST(LineReader, LineBreaksCtrlZAndEnd) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "b"}},
        {"a\x1A" "b\nc", {"a"}},
        {"a\n\x1A\n", {"a"}},
        {"\x1A" "abc", {}},
        {"\xEF\xBB\xBF" "0TAG", {"0TAG"}},  // the mark is dropped, and says UTF-8
        {"\xEF\xBB\xBF" "0T\xC3\xB1\n", {"0Tñ"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF" "\x1A", {}},
        {std::string("1E\0OA\n", 6), {"1E OA"}},  // a NUL reads as a space: columns stay where they were typed
        {"Espa\xF1" "a \x80", {"España €"}},
        {"\xC3\xB1" "x", {"Ã±x"}},  // UTF-8 read in the page, where none was guessed: two characters
    };
    // Ctrl-Z (0x1A) ends the reading wherever it falls, even mid-line, and what follows is
    // dropped. CR CR LF counts as one break. A last line with no break still counts. Empty input
    // gives no lines, while a lone "\n" gives one empty line.
    for (const auto& c : cases) EXPECT_EQ(readAll(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(LineReader, LongLinesAcrossChunks) {
    // 200,000 bytes needs four of the reader's 65,536-byte chunks, so the first line is put
    // together across reads, and Ctrl-Z cuts the second line in the middle of a chunk.
    std::string big(200000, 'x');
    const Lines lines = readAll(big + "\r\n" + big.substr(0, 70000) + "\x1A" + "tail");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 200000u);
    EXPECT_EQ(lines[1].size(), 70000u);
}

// UTF-16 as its bytes, with its mark.
std::string utf16(std::u32string_view text, Utf16Order order) {
    // The byte order mark comes first, in the order chosen, as the reader expects at the start of
    // a UTF-16 file.
    std::string out = order == Utf16Order::LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    auto unit = [&](unsigned u) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += order == Utf16Order::LittleEndian ? std::string{lo, hi} : std::string{hi, lo};
    };
    for (const char32_t c : text) {
        if (c < 0x10000) {
            unit(c);
        } else {
            // A character above U+FFFF becomes a surrogate pair. For U+1F600, c - 0x10000 is
            // 0xF600, giving 0xD800 + 0x3D = 0xD83D and then 0xDC00 + 0x200 = 0xDE00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

THT_RESTRICT_FALSE_POSITIVE_BEGIN
// The forms an editor saves a file in, each read as it was saved.
TEST(LineReader, FilesAsEditorsSaveThem) {
    // The reader takes a file 65,536 bytes at a time: a CR as the first
    // chunk's last byte, its LF the second's first; a UTF-16 surrogate pair
    // cut where the UTF-16 read first stops (the first chunk and one more).
    const std::string longLine(65533, 'y');
    // In "lone CRs past a chunk", "a\r" plus 65,533 bytes is 65,535 bytes, so the next CR is byte
    // 65,536, the first chunk's last, and its LF opens the second. In "UTF-16LE past a chunk", the
    // 2-byte mark plus 65,534 two-byte units is 131,070 bytes, so the 4-byte pair straddles byte
    // 131,072.
    const struct {
        const char* why;
        std::string bytes;
        bool guess;
        Lines lines;
        ReadingNotes::Mark mark;
        bool crLineEnds;
        std::int64_t utf8Lines, pageLines;
        std::vector<std::int64_t> numbers;
    } cases[] = {
        {"UTF-8", "Garc\xC3\xAD" "a\r\nPe\xC3\xB1" "a\r\n", true, {"García", "Peña"}, ReadingNotes::Mark::None, false,
         2, 0, {1, 2}},
        {"windows-1252", "Garc\xED" "a\r\n", true, {"García"}, ReadingNotes::Mark::None, false, 0, 1, {1}},
        {"UTF-8 lines, then windows-1252 ones", "Garc\xC3\xAD" "a\r\nS\xE1" "ez\r\n\xD1" "u\r\n", true,
         {"García", "Sáez", "Ñu"}, ReadingNotes::Mark::None, false, 1, 2, {1, 2, 3}},
        {"a named page: no guess", "Garc\xC3\xAD" "a\r\n", false, {"GarcÃ­a"}, ReadingNotes::Mark::None, false, 0, 0, {1}},
        {"marked UTF-8, a named page", "\xEF\xBB\xBF" "S\xE1" "ez\n", false, {"S?ez"}, ReadingNotes::Mark::Utf8, false,
         0, 0, {1}},
        {"marked UTF-8, a windows-1252 line", "\xEF\xBB\xBF" "S\xE1" "ez\n", true, {"Sáez"}, ReadingNotes::Mark::Utf8,
         false, 0, 1, {1}},
        {"UTF-16LE", utf16(U"0TAG\r\nPe\u00F1a \u2591\r\n\U0001F600", Utf16Order::LittleEndian), true,
         {"0TAG", "Peña ?", "?"}, ReadingNotes::Mark::Utf16LittleEndian, false, 0, 0, {1, 2, 3}},
        {"UTF-16BE", utf16(U"0TAG\nPe\u00F1a", Utf16Order::BigEndian), false, {"0TAG", "Peña"},
         ReadingNotes::Mark::Utf16BigEndian, false, 0, 0, {1, 2}},
        {"UTF-16LE past a chunk", utf16(std::u32string(65534, U'x') + U"\U0001F600\u00F1\n\u00F1", Utf16Order::LittleEndian),
         true, {std::string(65534, 'x') + "?ñ", "ñ"}, ReadingNotes::Mark::Utf16LittleEndian, false, 0, 0, {1, 2}},
        {"lone CRs end the lines", "0TAG\rAna\r\rEva\r", true, {"0TAG", "Ana", "", "Eva"}, ReadingNotes::Mark::None,
         true, 0, 0, {1, 2, 3, 4}},
        {"lone CRs past a chunk", "a\r" + longLine + "\r\nb\rc", true, {"a", longLine, "b", "c"},
         ReadingNotes::Mark::None, true, 0, 0, {1, 2, 3, 4}},
        {"a lone CR among LFs joins two lines", "a\rb\nc\n", true, {"ab", "c"}, ReadingNotes::Mark::None, false, 0, 0,
         {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ReadingNotes notes;
        std::vector<std::int64_t> numbers;
        const Lines lines = readAll(c.bytes, windows1252(), c.guess, &notes, &numbers);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], c.lines[i]) << i;
        EXPECT_EQ(notes.mark, c.mark);
        EXPECT_EQ(notes.crLineEnds, c.crLineEnds);
        EXPECT_EQ(notes.characters.utf8Lines, c.utf8Lines);
        EXPECT_EQ(notes.characters.pageLines.count, c.pageLines);
        EXPECT_EQ(numbers, c.numbers);
    }
}
THT_RESTRICT_FALSE_POSITIVE_END

TEST(LineReader, PhysicalLineNumbersNulsAndLoneCarriageReturns) {
    const struct {
        std::string bytes;
        std::vector<std::int64_t> numbers;
        Tally loneCrs, nuls;
    } cases[] = {
        {"a\nb\n", {1, 2}, {}, {}},
        {"a\rb\rc\nd\n", {1, 4}, {2, 1}, {}},
        {"a\r\nb\rc\r\nd", {1, 2, 4}, {1, 2}, {}},
        {"a\r\r\nb", {1, 3}, {1, 1}, {}},
        {std::string("a\nb\0\0\nc\0", 8), {1, 2, 3}, {}, {3, 2}},
        {std::string(70000, 'x') + "\r\n" + std::string(70000, 'y') + "\ry\n", {1, 2}, {1, 2}, {}},
    };
    for (const auto& c : cases) {
        LineReader reader(std::make_unique<MemorySource>(c.bytes), windows1252());
        std::vector<std::int64_t> numbers;
        for (std::string_view line; reader.next(line);) {
            // A NUL never reaches the caller; LineBreaksCtrlZAndEnd shows it becomes a space.
            EXPECT_EQ(line.find('\0'), std::string_view::npos);
            numbers.push_back(reader.lineNumber());
        }
        const std::string shown = testing::PrintToString(c.bytes.substr(0, 20));
        EXPECT_EQ(numbers, c.numbers) << shown;
        EXPECT_EQ(reader.notes().loneCrs.count, c.loneCrs.count) << shown;
        EXPECT_EQ(reader.notes().loneCrs.firstLine, c.loneCrs.firstLine) << shown;
        EXPECT_EQ(reader.notes().nuls.count, c.nuls.count) << shown;
        EXPECT_EQ(reader.notes().nuls.firstLine, c.nuls.firstLine) << shown;
    }
}

TEST(LineReader, EachCharacterLostIsToldAtItsLine) {
    LineReader reader(std::make_unique<MemorySource>("a\n\xC5\x81\xC5\x81?\nb\rc\n\xE1\n"), windows1252(), true);
    std::vector<bool> changed;
    for (std::string_view line; reader.next(line);) changed.push_back(reader.lastLineChanged());
    EXPECT_EQ(changed, (std::vector<bool>{false, true, false, false}));
    std::vector<std::int64_t> lines;
    for (const CharacterLost& lost : reader.notes().characters.lost) lines.push_back(lost.line);
    EXPECT_EQ(lines, (std::vector<std::int64_t>{2, 2}));  // the "?" typed as such is not one
}

TEST(LineReader, MissingOrFolderIsAnErrorNamingTheFile) {
    test::TempDir dir;
    for (const auto& p : {dir / "nope.txt", dir.path()}) {
        try {
            // A missing file and a folder both fail in open itself. The catch checks the error's
            // kind, and that its context and message both name the path.
            LineReader::open(p);
            FAIL() << "no error for " << p;
        } catch (const Error& e) {
            EXPECT_EQ(e.kindOf<FileError>(), FileError::Unreadable);
            EXPECT_EQ(e.context().file, p.string());
            EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace tht
