#pragma once
// Control characters (CR, LF, NUL, tab, escape ...) in values: a value that
// holds one would break a fixed-column line or a line of the report. In the
// tables' page and in UTF-8 they are the same single bytes.
#include <string>
#include <string_view>

namespace tht {

constexpr bool isControl(char c) noexcept {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

inline bool hasControl(std::string_view text) noexcept {
    for (const char c : text)
        if (isControl(c)) return true;
    return false;
}

// Each control character made a space, as it goes into a file; how many there were.
std::size_t controlsToSpaces(std::string& text) noexcept;

// UTF-8 text as the report shows it, each control character written out
// ("\r", "\n", "\t", "\0", else "\x1B"; the C1 controls of UTF-8 as
// "\x85"), so that a value stays on its line. Text without them comes back as
// it was, so showing twice is showing once.
std::string shownControls(std::string_view utf8);

}  // namespace tht
