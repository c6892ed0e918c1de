/*
 * Reads back the "Label: value" lines at a report's head: reportHead keeps at most the first 8192
 * bytes, without a UTF-8 byte-order mark, and reportField scans them line by line.
 */
#include "run/report_fields.h"

#include "platform/files.h"

namespace tht {

std::string reportHead(const std::filesystem::path& file) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    InputFile in(file);
    std::string head(8192, '\0');
    std::size_t filled = 0;
    // A read may return fewer bytes than asked, so reading repeats until the buffer is full or a
    // read returns zero.
    while (filled < head.size()) {
        const std::size_t n = in.read(head.data() + filled, head.size() - filled);
        if (n == 0) break;
        filled += n;
    }
    head.resize(filled);
    if (head.starts_with(kBom)) head.erase(0, kBom.size());
    return head;
}

std::optional<std::string> reportField(std::string_view head, std::string_view label) {
    for (std::size_t at = 0; at < head.size();) {
        std::size_t end = head.find('\n', at);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A line holding just "Label: " passes this check and yields an empty value, while
        // "Label:" alone does not match.
        if (line.size() > label.size() + 1 && line.starts_with(label) && line.substr(label.size(), 2) == ": ")
            return std::string(line.substr(label.size() + 2));
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace tht
