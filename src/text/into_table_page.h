#pragma once
// The one way text enters the program: every line of every TUXA file is
// carried into the tables' page (windows-1252, one byte per character) by
// one converter, chosen once for the file, which tells every character that
// did not arrive as it was, with its line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/byte_map.h"
#include "charset/codepage.h"
#include "text/reading_notes.h"

namespace tht {

class IntoTablePage {
public:
    // How a file's lines are read.
    enum class Lines {
        InPage,      // in its code page
        Utf8,        // as UTF-8, whatever its page (a byte-order mark said so, or the file was UTF-16)
        Utf8OrPage,  // a line holding UTF-8 multi-byte sequences as UTF-8, the others in its page
    };
    // The route is chosen here, once: a copy where the page is the tables'
    // own, a byte map from another single-byte page, UTF-8 decoded, or each
    // line decoded through the page and its characters encoded.
    // `page` is the file's page; `readAs` may name what the file was before
    // it reached the reader as UTF-8 ("UTF-16LE"), for the report.
    IntoTablePage(const CodePage& page, Lines lines, std::string_view readAs = {});

    // The n bytes at line, line `number` of the file, in the tables' page:
    // in place where the route allows it (never longer than it was), else in
    // a buffer of the converter's own, valid until the next call. What did not
    // arrive as it was is added to tally.
    std::string_view convert(char* line, std::size_t n, std::int64_t number, CharacterTally& tally);
    // Some character of the line last converted became "?".
    bool lastLineChanged() const noexcept { return lastLineChanged_; }

    // Whether a file in `page` can be cut into lines before it is converted:
    // its line breaks are the bytes CR and LF, never part of a character.
    static bool splitsAsBytes(const CodePage& page);

private:
    enum class Route { Copy, ByteMap, Utf8, DecodeEncode };
    // A character of the line being converted that became "?", at its place in the output.
    struct Pending {
        std::size_t at;
        bool unreadable;
        char32_t character;  // what it was, when it was one
        std::array<unsigned char, 4> bytes;  // what could not be read, when it could be told
        std::size_t byteCount;
    };

    std::size_t pageLine(char* line, std::size_t n);
    std::size_t utf8Line(char* line, std::size_t n);
    std::string_view decodedLine(std::string_view line);
    void tell(std::string_view converted, std::int64_t number, bool asUtf8, CharacterTally& tally);

    const CodePage* page_;
    Route route_;
    bool utf8Lines_;      // Lines::Utf8OrPage
    std::string readAs_;  // the name of the lines read as UTF-8
    std::optional<ByteMap> map_;
    std::vector<Pending> pending_;  // of the line being converted
    bool lastLineChanged_ = false;
    std::string out_;               // DecodeEncode's line
    std::u32string characters_;     // DecodeEncode's decoded line
};

}  // namespace tht
