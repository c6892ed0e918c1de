// Control characters are shown escaped, so that a report's entry stays on its line.
#include <gtest/gtest.h>

#include "base/control_characters.h"

namespace tht {
namespace {

TEST(ControlCharacters, AreShownEscapedSoThatAnEntryStaysOnItsLine) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"Aula 1", "Aula 1"},
        {"A\r\nB", "A\\r\\nB"},
        {std::string("P\0" "2", 3), "P\\02"},
        {"\tx", "\\tx"},
        {"\x1B[31mrojo", "\\x1B[31mrojo"},
        {"\x7F", "\\x7F"},
        {"Matem\xC3\xA1ticas \xC2\x85", "Matem\xC3\xA1ticas \\x85"},  // U+0085, a C1 control, after an accent
        {"ya \\r mostrado", "ya \\r mostrado"},                      // shown twice is shown once
    };
    for (const auto& c : cases) EXPECT_EQ(shownControls(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace tht
