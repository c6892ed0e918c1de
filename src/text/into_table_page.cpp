#include "text/into_table_page.h"

#include <cstring>

#include "base/messages.h"
#include "charset/high_bytes.h"
#include "charset/unicode.h"
#include "platform/code_pages.h"

namespace tht {
namespace {

// The length of the well-formed multi-byte UTF-8 sequence at p, 0 for none.
std::size_t utf8SequenceLength(const char* text, std::size_t left) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char b = p[0];
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF;  // of the second byte: no overlong forms, surrogates or values past U+10FFFF
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < n || p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return n;
}

// The bytes at p that are no UTF-8 character, as one "?": a lead byte with
// the continuation bytes that follow it while they may still make one, or a
// single byte.
std::size_t invalidLength(const char* text, std::size_t left) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char b = p[0];
    std::size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 1;
    if (n == 1 || left < 2) return 1;
    const unsigned char low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    if (p[1] < low || p[1] > high) return 1;
    std::size_t k = 2;
    while (k < n && k < left && (p[k] & 0xC0) == 0x80) ++k;
    return k;
}

char32_t decodeSequence(const char* text, std::size_t n) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    char32_t c = p[0] & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (p[i] & 0x3F);
    return c;
}

bool hasHighByte(const char* line, std::size_t n) {
    bool found = false;
    forEachHighByte(line, n, [&](std::size_t) { return !(found = true); });
    return found;
}

// Wholly UTF-8, with at least one multi-byte sequence.
bool isUtf8Line(std::string_view line) {
    bool multiByte = false;
    for (std::size_t i = 0; i < line.size();) {
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = utf8SequenceLength(line.data() + i, line.size() - i);
        if (n == 0) return false;
        multiByte = true;
        i += n;
    }
    return multiByte;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The text around the "?" at `at` of a converted line, as the secretary finds
// it in the file: the field it stands in, up to the padding of two spaces
// that separates fixed columns, a control character or a score of characters.
std::string around(std::string_view line, std::size_t at) {
    constexpr std::size_t kReach = 24;
    auto stop = [&](std::size_t i, std::size_t beside) {
        const auto c = static_cast<unsigned char>(line[i]);
        return c < 0x20 || c == 0x7F || (c == ' ' && beside < line.size() && line[beside] == ' ');
    };
    std::size_t first = at;
    while (first > 0 && at - first < kReach && !stop(first - 1, first >= 2 ? first - 2 : line.size())) --first;
    std::size_t last = at + 1;
    while (last < line.size() && last - at <= kReach && !stop(last, last + 1)) ++last;
    while (first < at && line[first] == ' ') ++first;
    while (last > at + 1 && line[last - 1] == ' ') --last;
    return toUtf8(windows1252().decode(line.substr(first, last - first)));
}

}  // namespace

bool IntoTablePage::splitsAsBytes(const CodePage& page) {
    return page.isUtf8() || ByteMap::between(page, windows1252()).has_value();
}

IntoTablePage::IntoTablePage(const CodePage& page, Lines lines, std::string_view readAs)
    : page_(&page), utf8Lines_(lines == Lines::Utf8OrPage && !page.isUtf8()), readAs_(readAs.empty() ? "UTF-8" : readAs) {
    if (lines == Lines::Utf8 || page.isUtf8()) {
        route_ = Route::Utf8;
    } else if (page.sameCharacters(windows1252())) {
        route_ = Route::Copy;
    } else if ((map_ = ByteMap::between(page, windows1252()))) {
        route_ = Route::ByteMap;
    } else {
        route_ = Route::DecodeEncode;
    }
}

std::string_view IntoTablePage::convert(char* line, std::size_t n, std::int64_t number, CharacterTally& tally) {
    pending_.clear();
    std::string_view out;
    bool asUtf8 = false;
    switch (route_) {
    case Route::Copy:
    case Route::ByteMap: {
        if (!utf8Lines_) {
            out = {line, pageLine(line, n)};
            break;
        }
        // One pass over the bytes above 127 tells a UTF-8 line, and whether
        // the copy has anything to change.
        bool utf8 = false, high = false, changes = route_ == Route::ByteMap;
        forEachHighByte(line, n, [&](std::size_t i) {
            high = true;
            if (utf8SequenceLength(line + i, n - i) != 0) {
                utf8 = true;
                return false;
            }
            changes = changes || !page_->readsAsCharacter(static_cast<unsigned char>(line[i]));
            return true;
        });
        if (utf8) {
            ++tally.utf8Lines;
            asUtf8 = true;
            out = {line, utf8Line(line, n)};
            break;
        }
        if (high) tally.pageLines.add(1, number);
        out = {line, changes ? pageLine(line, n) : n};
        break;
    }
    case Route::Utf8:
        asUtf8 = true;
        out = {line, utf8Line(line, n)};
        break;
    case Route::DecodeEncode:
        // Bytes of a page of more than one byte a character make UTF-8
        // sequences often enough: only a line that is UTF-8 throughout is taken for it.
        if (utf8Lines_ && isUtf8Line({line, n})) {
            ++tally.utf8Lines;
            asUtf8 = true;
            out = {line, utf8Line(line, n)};
            break;
        }
        if (utf8Lines_ && hasHighByte(line, n)) tally.pageLines.add(1, number);
        out = decodedLine({line, n});
        break;
    }
    lastLineChanged_ = !pending_.empty();
    if (lastLineChanged_) tell(out, number, asUtf8, tally);
    return out;
}

std::size_t IntoTablePage::pageLine(char* line, std::size_t n) {
    if (route_ == Route::Copy) {
        forEachHighByte(line, n, [&](std::size_t i) {
            const auto b = static_cast<unsigned char>(line[i]);
            if (!page_->readsAsCharacter(b)) {
                pending_.push_back({i, true, 0, {b}, 1});
                line[i] = '?';
            }
            return true;
        });
        return n;
    }
    auto one = [&](std::size_t i) {
        const auto b = static_cast<unsigned char>(line[i]);
        switch (map_->fate(b)) {
        case ByteMap::Fate::Kept: break;
        case ByteMap::Fate::Unreadable: pending_.push_back({i, true, 0, {b}, 1}); break;
        case ByteMap::Fate::Lost: pending_.push_back({i, false, page_->decodeByte(b), {}, 0}); break;
        }
        line[i] = map_->map(b);
        return true;
    };
    if (map_->keepsAscii()) {
        forEachHighByte(line, n, one);
    } else {
        for (std::size_t i = 0; i < n; ++i) one(i);
    }
    return n;
}

// Each character is one byte or more, and becomes one byte: the line is
// written over itself, never ahead of what is still to be read.
std::size_t IntoTablePage::utf8Line(char* line, std::size_t n) {
    const CodePage& tables = windows1252();
    std::size_t out = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t ascii = i;
        while (ascii < n && static_cast<unsigned char>(line[ascii]) < 0x80) ++ascii;
        if (out != i) std::memmove(line + out, line + i, ascii - i);
        out += ascii - i;
        i = ascii;
        if (i == n) break;
        const std::size_t length = utf8SequenceLength(line + i, n - i);
        if (length == 0) {
            Pending p{out, true, 0, {}, invalidLength(line + i, n - i)};
            std::memcpy(p.bytes.data(), line + i, p.byteCount);
            pending_.push_back(p);
            i += p.byteCount;
            line[out++] = '?';
            continue;
        }
        const char32_t c = decodeSequence(line + i, length);
        i += length;
        // U+FFFD stands for what could not be read before the text was UTF-8 (a UTF-16 file).
        const int b = c == kReplacementChar ? -1 : tables.byteOf(c);
        if (b < 0) pending_.push_back({out, c == kReplacementChar, c, {}, 0});
        line[out++] = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string_view IntoTablePage::decodedLine(std::string_view line) {
    const CodePage& tables = windows1252();
    characters_.clear();
    page_->decodeAppend(line, characters_);
    out_.clear();
    for (const char32_t c : characters_) {
        const int b = c == kReplacementChar ? -1 : tables.byteOf(c);
        if (b < 0) pending_.push_back({out_.size(), c == kReplacementChar, c, {}, 0});
        out_.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out_;
}

void IntoTablePage::tell(std::string_view converted, std::int64_t number, bool asUtf8, CharacterTally& tally) {
    const std::string& page = asUtf8 ? readAs_ : page_->name();
    for (const Pending& p : pending_) {
        CharacterLost& lost = tally.lost.emplace_back();
        lost.line = number;
        lost.unreadable = p.unreadable;
        const std::string text = around(converted, p.at);
        if (!p.unreadable) {
            lost.value = msg::report::characterLost(text, isControl(p.character) ? std::string() : toUtf8({&p.character, 1}),
                                                    static_cast<std::uint32_t>(p.character));
        } else if (p.byteCount > 0) {
            lost.value = msg::report::bytesUnreadable(
                text, std::vector<unsigned>(p.bytes.begin(), p.bytes.begin() + static_cast<std::ptrdiff_t>(p.byteCount)),
                page);
        } else {
            lost.value = msg::report::characterUnreadable(text, page);
        }
    }
}

}  // namespace tht
