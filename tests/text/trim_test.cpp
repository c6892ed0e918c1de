/*
 * Checks the trimming helpers and Iniciales against tables of cases. AllTrim, LTrim and RTrim
 * strip only the ASCII space, and leave tabs and 0xA0 no-break spaces in place, whatever the
 * length of the padding runs.
 */
#include <gtest/gtest.h>

#include "text/trim.h"

namespace tht {
namespace {

struct TrimCase {
    std::string in, all, left, right;
};

TEST(Trim, TrimsOnlySpaces) {
    const TrimCase cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  ab cd   ", "ab cd", "ab cd   ", "  ab cd"},
        {"\tab\t", "\tab\t", "\tab\t", "\tab\t"},
        {"  \tx  ", "\tx", "\tx  ", "  \tx"},
        {"x \t  ", "x \t", "x \t  ", "x \t"},
        {"\xA0" "a\xA0", "\xA0" "a\xA0", "\xA0" "a\xA0", "\xA0" "a\xA0"},  // no-break spaces
        // Long padding, as fixed columns have: runs shorter and longer than the blocks stepped over.
        {"x" + std::string(16, ' '), "x", "x" + std::string(16, ' '), "x"},
        {"x\t" + std::string(37, ' '), "x\t", "x\t" + std::string(37, ' '), "x\t"},
        {"ab" + std::string(15, ' ') + "c" + std::string(64, ' '), "ab" + std::string(15, ' ') + "c",
         "ab" + std::string(15, ' ') + "c" + std::string(64, ' '), "ab" + std::string(15, ' ') + "c"},
        {std::string(100, ' '), "", "", ""},
        {std::string(20, ' ') + "x" + std::string(20, ' '), "x", "x" + std::string(20, ' '), std::string(20, ' ') + "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AllTrim(c.in), c.all) << c.in;
        EXPECT_EQ(LTrim(c.in), c.left) << c.in;
        EXPECT_EQ(RTrim(c.in), c.right) << c.in;
    }
}

// Iniciales takes the character that follows each space, so the first word gives nothing. "Dibujo
// Tecnico" gives " T" because the first space is followed by the second. "Historia " gives "",
// since nothing follows its space. A tab does not count, so "a\tb c" gives "c".
TEST(Trim, Iniciales) {
    const std::pair<std::string, std::string> cases[] = {
        {"Lengua Castellana y Literatura", "CyL"},
        {"Dibujo  Tecnico", " T"},
        {"Historia ", ""},
        {"Historia  ", " "},
        {" Arte", "A"},
        {"", ""},
        {"X", ""},
        {"a\tb c", "c"},
        {"   ", "  "},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Iniciales(in), out) << in;
}

}  // namespace
}  // namespace tht
