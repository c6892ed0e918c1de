/*
 * Finds control bytes, turns them into spaces for files, and writes them out visibly for the
 * report. shownControls walks the UTF-8 bytes once: a C1 control pair is written as its second
 * byte in hex, other control bytes as an escape, and everything else is copied unchanged.
 */
#include "base/control_characters.h"

#include <cstdio>

namespace tht {

std::size_t controlsToSpaces(std::string& text) noexcept {
    std::size_t n = 0;
    for (char& c : text)
        if (isControl(c)) {
            c = ' ';
            ++n;
        }
    return n;
}

namespace {

void appendHex(unsigned b, std::string& out) {
    char buf[8];
    // Masking keeps two hex digits; "\x" plus two digits and the terminator fit in buf.
    std::snprintf(buf, sizeof buf, "\\x%02X", b & 0xFF);
    out += buf;
}

}  // namespace

std::string shownControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // U+0080 to U+009F: C2 followed by 80 to 9F.
        if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(utf8[i + 1]) >= 0x80) {
            appendHex(static_cast<unsigned char>(utf8[++i]), out);
            continue;
        }
        if (!isControl(utf8[i])) {
            out += utf8[i];
            continue;
        }
        switch (b) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case 0: out += "\\0"; break;
            default: appendHex(b, out);
        }
    }
    return out;
}

}  // namespace tht
