#pragma once
// The "Label: value" lines that open a report of ours (and the file beside
// Horalina's tables that tells where they came from), read back: what the
// restore list tells of a kept set comes from them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tht {

// The file's first bytes, without its byte-order mark: the fields come
// first, and a district's report can run to megabytes of drops after them.
// Throws Error when it cannot be read.
std::string reportHead(const std::filesystem::path& file);

// The value of the first "Label: value" line of head.
std::optional<std::string> reportField(std::string_view head, std::string_view label);

}  // namespace tht
