#include "text/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

#include "charset/unicode.h"
#include "platform/error.h"
#include "platform/files.h"
#include "text/byte_order_mark.h"
#include "text/into_table_page.h"

namespace tht {
namespace {

// The number of lines split() makes of a text.
std::int64_t countLines(std::string_view t) {
    std::int64_t lines = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r' && t[i] != '\n') continue;
        ++lines;
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    }
    const char last = t.empty() ? '\n' : t.back();
    return lines + (last != '\r' && last != '\n' ? 1 : 0);
}

}  // namespace

void TextLines::split() {
    // Most lines end in CR LF: each is found by two searches of its bytes, not a test of every byte.
    const char* data = bytes_.data();
    const std::size_t n = bytes_.size();
    // Counted first: a course file has most of a million lines, and a
    // growing list of them would copy itself a score of times.
    spans_.reserve(static_cast<std::size_t>(std::count(data, data + n, '\n')) + 1);
    for (std::size_t start = 0; start < n;) {
        const auto* lf = static_cast<const char*>(std::memchr(data + start, '\n', n - start));
        const std::size_t stop = lf ? static_cast<std::size_t>(lf - data) : n;
        const auto* cr = static_cast<const char*>(std::memchr(data + start, '\r', stop - start));
        if (!cr) {
            spans_.emplace_back(start, stop - start);
            start = stop + 1;
            continue;
        }
        const auto at = static_cast<std::size_t>(cr - data);
        spans_.emplace_back(start, at - start);
        start = at + 1 < n && data[at + 1] == '\n' ? at + 2 : at + 1;
    }
}

// A NUL ends the text; what followed it is counted, so that it is not lost without a word.
void TextLines::cutAtNul() {
    const std::string_view all(bytes_);
    const auto nul = all.find('\0');
    if (nul == all.npos) return;
    const auto kept = all.substr(0, nul);
    const char last = kept.empty() ? '\n' : kept.back();
    const std::int64_t line = countLines(kept) + (last == '\r' || last == '\n' ? 1 : 0);
    const auto rest = all.substr(nul);
    notes_.nuls.add(static_cast<std::int64_t>(std::count(rest.begin(), rest.end(), '\0')), line);
    notes_.linesAfterNul = countLines(rest) - 1;
    bytes_.resize(nul);
}

TextLines TextLines::fromBytes(std::string_view bytes, const CodePage& codePage, bool guessUtf8) {
    return fromBuffer(ByteBuffer(bytes), codePage, guessUtf8);
}

TextLines TextLines::fromBuffer(ByteBuffer bytes, const CodePage& codePage, bool guessUtf8) {
    using Lines = IntoTablePage::Lines;
    TextLines lines;
    const std::string_view b(bytes);
    const ByteOrderMark mark = byteOrderMarkOf(b);
    lines.notes_.mark = mark.mark;
    std::optional<IntoTablePage> converter;
    if (mark.utf16()) {
        std::string utf8;
        appendUtf16AsUtf8(b.substr(mark.length), mark.order(), true, utf8);
        lines.bytes_ = ByteBuffer(utf8);
        converter.emplace(codePage, Lines::Utf8, mark.name());
    } else if (mark.mark == ReadingNotes::Mark::Utf8) {
        lines.bytes_ = ByteBuffer(b.substr(mark.length));
        converter.emplace(codePage, guessUtf8 ? Lines::Utf8OrPage : Lines::Utf8);
    } else if (!IntoTablePage::splitsAsBytes(codePage)) {
        // A line break byte may stand inside a character of this page: the
        // text is decoded before it is cut, and held as UTF-8.
        lines.bytes_ = ByteBuffer(toUtf8(codePage.decode(b)));
        converter.emplace(codePage, Lines::Utf8, codePage.name());
    } else {
        lines.bytes_ = std::move(bytes);
        converter.emplace(codePage, guessUtf8 ? Lines::Utf8OrPage : Lines::InPage);
    }
    lines.cutAtNul();
    const std::string_view text(lines.bytes_);
    lines.notes_.crLineEnds = text.find('\n') == text.npos && text.find('\r') != text.npos;
    lines.split();
    for (std::size_t i = 0; i < lines.spans_.size(); ++i) {
        auto& [start, length] = lines.spans_[i];
        char* at = lines.bytes_.data() + start;
        const std::string_view converted =
            converter->convert(at, length, static_cast<std::int64_t>(i) + 1, lines.notes_.characters);
        // Every route of a text cut as bytes converts in place.
        if (converted.data() != at) throw std::logic_error("whole-file line converted out of place");
        length = converted.size();
    }
    return lines;
}

TextLines TextLines::load(const std::filesystem::path& path, const CodePage& codePage, bool guessUtf8) {
    ByteBuffer bytes = readFileBuffer(path);
    try {
        return fromBuffer(std::move(bytes), codePage, guessUtf8);
    } catch (const std::bad_alloc&) {  // its lines, or its decoded text, do not fit in memory
        throw Error(FileError::Unreadable, {.file = displayPath(path), .cause = describeSystemError(ENOMEM)});
    }
}

}  // namespace tht
