#include "text/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/error.h"
#include "platform/files.h"
#include "text/byte_order_mark.h"
#include "text/utf16_source.h"

namespace tht {
namespace {
constexpr std::size_t kChunk = 1 << 16;
constexpr char kCtrlZ = 26;
}  // namespace

LineReader::LineReader(std::unique_ptr<ByteSource> source, const CodePage& codePage, bool guessUtf8)
    : source_(std::move(source)), codePage_(&codePage), guessUtf8_(guessUtf8), buffer_(kChunk, '\0') {}

LineReader LineReader::open(const std::filesystem::path& path, const CodePage& codePage, bool guessUtf8) {
    return LineReader(std::make_unique<InputFile>(path), codePage, guessUtf8);
}

// The first chunk says how the file is read: its byte-order mark, and
// whether its lines end in CRs alone (an old Mac's files), which would
// otherwise make it one line.
void LineReader::start() {
    const ByteOrderMark mark = byteOrderMarkOf(std::string_view(buffer_.data(), end_));
    notes_.mark = mark.mark;
    pos_ = mark.length;
    using Lines = IntoTablePage::Lines;
    if (mark.utf16()) {
        source_ = std::make_unique<Utf16Source>(std::move(source_), mark.order(),
                                                std::string(buffer_.data() + mark.length, end_ - mark.length));
        end_ = source_->read(buffer_.data(), buffer_.size());
        pos_ = 0;
        converter_.emplace(*codePage_, Lines::Utf8, mark.name());
    } else if (mark.mark == ReadingNotes::Mark::Utf8) {
        // Marked as UTF-8: a line that is not, where no page was named, is taken for one in the page.
        converter_.emplace(*codePage_, guessUtf8_ ? Lines::Utf8OrPage : Lines::Utf8);
    } else {
        converter_.emplace(*codePage_, guessUtf8_ ? Lines::Utf8OrPage : Lines::InPage);
    }
}

bool LineReader::fill() {
    if (atEnd_) return false;
    end_ = source_->read(buffer_.data(), buffer_.size());
    pos_ = 0;
    const bool first = atStart_;
    if (first) {
        atStart_ = false;
        start();
    }
    if (end_ == 0) {
        atEnd_ = true;
        return false;
    }
    if (const void* z = std::memchr(buffer_.data(), kCtrlZ, end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(z) - buffer_.data());
        atEnd_ = true;  // nothing after Ctrl-Z is read, not even the rest of this chunk
        pos_ = std::min(pos_, end_);
    }
    if (first) {
        const std::string_view first(buffer_.data() + pos_, end_ - pos_);
        notes_.crLineEnds = first.find('\n') == std::string_view::npos && first.find('\r') != std::string_view::npos;
    }
    if (!sawNul_ && std::memchr(buffer_.data() + pos_, '\0', end_ - pos_)) sawNul_ = true;
    return true;
}

bool LineReader::next(std::string_view& line) {
    try {
        char* begin;
        std::size_t size;
        if (!readLine(begin, size)) return false;
        if (sawNul_) replaceNuls(begin, size);
        line = converter_->convert(begin, size, lineNumber_, notes_.characters);
        return true;
    } catch (const std::bad_alloc&) {
        throwLineTooLong();
    }
}

// A line longer than memory holds.
void LineReader::throwLineTooLong() const {
    throw Error(FileError::Unreadable, {.file = name(), .line = lineNumber_, .cause = describeSystemError(ENOMEM)});
}

// A NUL would be copied into a table and end the value there for every
// reader of it; a space keeps the columns after it where they were typed.
void LineReader::replaceNuls(char* begin, std::size_t size) {
    char* stop = begin + size;
    const auto n = std::count(begin, stop, '\0');
    if (n == 0) return;
    std::replace(begin, stop, '\0', ' ');
    notes_.nuls.add(n, lineNumber_);
}

const char* LineReader::findBreak(const char* from, const char* to) const noexcept {
    if (!notes_.crLineEnds)
        return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
    for (; from < to; ++from)
        if (*from == '\n' || *from == '\r') return from;
    return nullptr;
}

// Where the line after the break at lineBreak starts, in the buffer that ends at `to`.
std::size_t LineReader::pastBreak(const char* lineBreak, const char* to) {
    const char* next = lineBreak + 1;
    if (*lineBreak == '\r') {  // lines that end in CRs: a CR LF is one break all the same
        if (next == to) skipLf_ = true;
        else if (*next == '\n') ++next;
    }
    return static_cast<std::size_t>(next - buffer_.data());
}

bool LineReader::readLine(char*& begin, std::size_t& size) {
    for (;;) {
        while (pos_ == end_)
            if (!fill()) return false;
        if (!skipLf_) break;
        skipLf_ = false;
        if (buffer_[pos_] == '\n') ++pos_;
    }
    char* start = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* lineBreak = findBreak(start, stop);
    lineNumber_ = nextLine_;
    ++nextLine_;
    if (lineBreak) {  // the whole line is in the buffer: give it from there
        pos_ = pastBreak(lineBreak, stop);
        size = static_cast<std::size_t>(lineBreak - start);
        if (!notes_.crLineEnds && size > 0 && start[size - 1] == '\r') --size;
        if (notes_.crLineEnds || std::memchr(start, '\r', size) == nullptr) {
            begin = start;
            return true;
        }
        lineBytes_.assign(start, size);
    } else {  // the line goes on in the next chunks
        lineBytes_.assign(start, static_cast<std::size_t>(stop - start));
        pos_ = end_;
        bool endedByLf = false;
        while (fill()) {
            const char* s = buffer_.data() + pos_;
            const char* e = buffer_.data() + end_;
            const char* nl = findBreak(s, e);
            lineBytes_.append(s, nl ? nl : e);
            pos_ = nl ? pastBreak(nl, e) : end_;
            if (nl) {
                endedByLf = *nl == '\n';
                break;
            }
        }
        if (endedByLf && !notes_.crLineEnds && !lineBytes_.empty() && lineBytes_.back() == '\r') lineBytes_.pop_back();
    }
    if (!notes_.crLineEnds) {
        // A lone CR joins two lines, as TUXA's own reader did; an editor shows
        // two, so the numbers that follow count it as a line break.
        const auto loneCrs = std::count(lineBytes_.begin(), lineBytes_.end(), '\r');
        notes_.loneCrs.add(loneCrs, lineNumber_);
        nextLine_ += loneCrs;
        lineBytes_.erase(std::remove(lineBytes_.begin(), lineBytes_.end(), '\r'), lineBytes_.end());
    }
    begin = lineBytes_.data();
    size = lineBytes_.size();
    return true;
}

}  // namespace tht
