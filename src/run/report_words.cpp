/*
 * Turns Windows-1252 table text into UTF-8 and takes a group's bracketed name from its
 * description.
 */
#include "run/report_words.h"

#include "charset/unicode.h"
#include "platform/code_pages.h"

namespace tht {

std::string reportText(std::string_view tablePageText) { return toUtf8(windows1252().decode(tablePageText)); }

std::string_view groupNameIn(std::string_view description) {
    // A description with "(" but no ")" is returned whole.
    if (description.starts_with('('))
        if (const auto close = description.find(')'); close != std::string_view::npos)
            return description.substr(1, close - 1);
    return description;
}

}  // namespace tht
