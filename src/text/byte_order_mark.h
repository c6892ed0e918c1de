#pragma once
// The marks an editor may put before a text file's first line, which both
// readers recognise and drop.
#include <cstddef>
#include <string_view>

#include "charset/unicode.h"
#include "text/reading_notes.h"

namespace tht {

struct ByteOrderMark {
    ReadingNotes::Mark mark = ReadingNotes::Mark::None;
    std::size_t length = 0;
    bool utf16() const noexcept { return mark == ReadingNotes::Mark::Utf16LittleEndian || mark == ReadingNotes::Mark::Utf16BigEndian; }
    Utf16Order order() const noexcept {
        return mark == ReadingNotes::Mark::Utf16BigEndian ? Utf16Order::BigEndian : Utf16Order::LittleEndian;
    }
    // What the report calls the file's form.
    std::string_view name() const noexcept {
        return mark == ReadingNotes::Mark::Utf16BigEndian ? "UTF-16BE" : utf16() ? "UTF-16LE" : "UTF-8";
    }
};

// The mark at the start of a file's first bytes, if any.
inline ByteOrderMark byteOrderMarkOf(std::string_view start) noexcept {
    if (start.starts_with("\xEF\xBB\xBF")) return {ReadingNotes::Mark::Utf8, 3};
    if (start.starts_with("\xFF\xFE")) return {ReadingNotes::Mark::Utf16LittleEndian, 2};
    if (start.starts_with("\xFE\xFF")) return {ReadingNotes::Mark::Utf16BigEndian, 2};
    return {};
}

}  // namespace tht
