#pragma once
// Whole-file reading of a TUXA file: byte-order marks of UTF-8 and UTF-16
// recognised; lines cut at CR, LF and CR LF; a NUL ends the text. The file is
// held as its bytes, each line carried in place into the tables' page by the
// file's one converter (into_table_page.h), so a large file costs its size
// once.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charset/codepage.h"
#include "platform/byte_buffer.h"
#include "platform/code_pages.h"
#include "text/reading_notes.h"

namespace tht {

class TextLines {
public:
    // The bytes are in codePage, unless a byte-order mark says UTF-8 or
    // UTF-16. With guessUtf8 (no page was named for TUXA's files), a line
    // that holds UTF-8 multi-byte sequences is read as UTF-8.
    static TextLines fromBytes(std::string_view bytes, const CodePage& codePage, bool guessUtf8 = false);
    // Throws Error(FileUnreadable) when the file cannot be read.
    static TextLines load(const std::filesystem::path& path, const CodePage& codePage = systemCodePage(),
                          bool guessUtf8 = false);

    std::size_t size() const noexcept { return spans_.size(); }
    const ReadingNotes& notes() const noexcept { return notes_; }
    // Line i in the tables' page (windows-1252), one byte per character.
    std::string_view line(std::size_t i) const noexcept {
        return std::string_view(bytes_).substr(spans_[i].first, spans_[i].second);
    }

private:
    static TextLines fromBuffer(ByteBuffer bytes, const CodePage& codePage, bool guessUtf8);
    void split();
    void cutAtNul();

    ByteBuffer bytes_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;  // start, length
    ReadingNotes notes_;
};

}  // namespace tht
