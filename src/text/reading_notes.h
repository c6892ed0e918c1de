#pragma once
// What a reader of a TUXA file met on the way that the user should hear of,
// although every line was read: the steps turn it into the report's notes,
// warnings and lost data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tht {

// How many, and the physical line of the first.
struct Tally {
    std::int64_t count = 0;
    std::int64_t firstLine = 0;
    void add(std::int64_t n, std::int64_t line) noexcept {
        if (n <= 0) return;
        if (count == 0) firstLine = line;
        count += n;
    }
};

// A character that reached the tables' page as "?".
struct CharacterLost {
    std::int64_t line = 0;
    // Bytes that are no character in the page they were read in; else a
    // character that the tables' page lacks.
    bool unreadable = false;
    std::string value;  // as the report shows it (UTF-8): the text around it, and what it was
};

// What the one converter met in a file's lines (into_table_page.h).
struct CharacterTally {
    std::vector<CharacterLost> lost;  // in the order of the lines
    // Lines read as UTF-8 where the file's page could have been meant: a
    // file marked as UTF-8, or a line recognised as UTF-8 by its content.
    std::int64_t utf8Lines = 0;
    // Lines with bytes above 127 read in the file's page where UTF-8 could have been meant.
    Tally pageLines;
};

struct ReadingNotes {
    // What the file's first bytes said it is.
    enum class Mark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };
    Mark mark = Mark::None;
    bool crLineEnds = false;  // its lines end in lone CRs, and were read as lines
    CharacterTally characters;
    Tally nuls;     // NUL bytes
    Tally loneCrs;  // carriage returns that did not end a line and joined two
    // Whole-file reading: a NUL ended the text, and this many lines after it were not read.
    std::optional<std::int64_t> linesAfterNul;
};

}  // namespace tht
