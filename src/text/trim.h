#pragma once
// The trimming helpers of every fixed-column slice, on text of the tables'
// single-byte page, where byte 0x20 is the space. Only the space is one:
// tabs and no-break spaces are ordinary characters. Each gives a view of
// its argument, without a copy: trimming is most of a step's work per line.
#include <string>
#include <string_view>

namespace tht {

std::string_view LTrim(std::string_view text);
std::string_view RTrim(std::string_view text);
std::string_view AllTrim(std::string_view text);
// The character after each space, for every position but the last.
std::string Iniciales(std::string_view text);

}  // namespace tht
