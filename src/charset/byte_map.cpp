// Built from the code pages' own decoding and encoding, so it gives what the
// character path gives on every system that implements them.
#include "charset/byte_map.h"

#include <cstring>

#include "charset/high_bytes.h"
#include "charset/unicode.h"

namespace tht {
namespace {

bool printableAscii(char32_t c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

std::optional<ByteMap> ByteMap::between(const CodePage& from, const CodePage& to) {
    if (!from.isSingleByte() || !to.isSingleByte()) return std::nullopt;
    ByteMap m(from, to);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t c = from.decodeByte(byte);
        // A byte that decodes to printable ASCII must be that same byte, and a printable ASCII
        // byte must decode to itself; otherwise no map is given, so byte-level cutting and
        // trimming still sees the real spaces, digits and tags.
        if ((printableAscii(c) || printableAscii(static_cast<char32_t>(b))) && c != static_cast<char32_t>(b))
            return std::nullopt;
        // A byte that is no character of `from` gets -1 here, so it becomes "?" just like a
        // character `to` lacks.
        const int encoded = from.readsAsCharacter(byte) ? to.byteOf(c) : -1;
        m.bytes_[byte] = encoded >= 0 ? static_cast<char>(encoded) : '?';
        m.fates_[byte] = !from.readsAsCharacter(byte) ? Fate::Unreadable : encoded < 0 ? Fate::Lost : Fate::Kept;
        // Any low byte that changes, such as an undefined control turning into "?", makes the
        // ASCII shortcut in mapInPlace unusable.
        if (b < 128 && m.bytes_[byte] != static_cast<char>(b)) m.asciiKept_ = false;
    }
    return m;
}

void ByteMap::mapInPlace(char* text, std::size_t n) const noexcept {
    auto one = [&](std::size_t i) {
        text[i] = bytes_[static_cast<unsigned char>(text[i])];
        return true;
    };
    // When bytes 0-127 are fixed, only the high bytes need rewriting.
    if (asciiKept_) {
        forEachHighByte(text, n, one);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) one(i);
}

void ByteMap::append(std::string_view src, std::string& out) const {
    const std::size_t start = out.size();
    out.resize(start + src.size());
    // Returning here keeps memcpy from ever getting an empty view's pointer.
    if (src.empty()) return;
    std::memcpy(out.data() + start, src.data(), src.size());
    mapInPlace(out.data() + start, src.size());
}

}  // namespace tht
