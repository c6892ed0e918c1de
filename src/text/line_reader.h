#pragma once
// Line-by-line reading of a TUXA file, streaming: memory holds one chunk and
// the longest line, whatever the file's size. Each line comes in the tables'
// page, carried there by the file's one converter (into_table_page.h).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "charset/codepage.h"
#include "platform/byte_io.h"
#include "platform/code_pages.h"
#include "text/into_table_page.h"
#include "text/reading_notes.h"

namespace tht {

class LineReader {
public:
    // The bytes are in codePage, unless a byte-order mark says UTF-8 or
    // UTF-16. With guessUtf8 (no page was named for TUXA's files), a line
    // that holds UTF-8 multi-byte sequences is read as UTF-8.
    LineReader(std::unique_ptr<ByteSource> source, const CodePage& codePage, bool guessUtf8 = false);
    // Opens a file; throws Error(FileUnreadable) when it cannot be opened.
    static LineReader open(const std::filesystem::path& path, const CodePage& codePage = systemCodePage(),
                           bool guessUtf8 = false);

    // The next line in the tables' page, without its line break, valid
    // until the next call; false at the end. A line feed or CR LF ends a
    // line, a lone CR is dropped (in a file whose lines all end in one, it
    // ends the line), byte 26 ends the file, a NUL reads as a space.
    bool next(std::string_view& line);
    // The physical line (counting lone CRs as editors do) at which the line
    // last returned by next() starts, 1-based.
    std::int64_t lineNumber() const noexcept { return lineNumber_; }
    // Some character of the line last returned became "?".
    bool lastLineChanged() const noexcept { return converter_ && converter_->lastLineChanged(); }
    const std::string& name() const { return source_->name(); }
    const ReadingNotes& notes() const noexcept { return notes_; }

private:
    bool fill();
    void start();
    bool readLine(char*& begin, std::size_t& size);
    const char* findBreak(const char* from, const char* to) const noexcept;
    std::size_t pastBreak(const char* lineBreak, const char* to);
    void replaceNuls(char* begin, std::size_t size);
    [[noreturn]] void throwLineTooLong() const;

    std::unique_ptr<ByteSource> source_;
    const CodePage* codePage_;
    bool guessUtf8_;
    std::optional<IntoTablePage> converter_;  // chosen once the first bytes are read
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool atStart_ = true;
    bool sawNul_ = false;  // from the first chunk with a NUL on, lines are searched for one
    bool skipLf_ = false;  // lines end in CRs, and the last chunk ended in one: an LF next belongs to it
    std::string lineBytes_;
    std::int64_t lineNumber_ = 0;
    std::int64_t nextLine_ = 1;
    ReadingNotes notes_;
};

}  // namespace tht
