#include "text/record.h"

#include "base/ascii.h"
#include "text/trim.h"

namespace tht {

// Nearly every line differs from the tag in its first character that is not
// a space, so the columns are compared before anything is trimmed: the tag,
// after the leading spaces, and then spaces only to the end of the columns.
bool isDataLine(std::string_view line, std::u32string_view tag) {
    if (!line.empty() && (line[0] == '0' || line[0] == '9')) return false;
    if (tag.empty() || tag.front() == U' ' || tag.back() == U' ')  // what trimmed columns never equal
        return !tag.empty() || !AllTrim(rawSlice(line, 2, 50)).empty();
    const std::string_view columns = rawSlice(line, 2, 50);
    std::size_t at = 0;
    while (at < columns.size() && columns[at] == ' ') ++at;
    if (columns.size() - at < tag.size()) return true;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (static_cast<char32_t>(static_cast<unsigned char>(ascii::upper(columns[at + i]))) != tag[i]) return true;
    return !AllTrim(columns.substr(at + tag.size())).empty();
}

}  // namespace tht
