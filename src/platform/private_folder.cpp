// The names of private folders, which tell the process that made them.
#include "platform/private_folder.h"

#include <charconv>
#include <system_error>

namespace tht {
namespace {
// Marks a folder as one of ours. privateFolderProcess rejects any name without it.
constexpr std::string_view kPrefix = "transhoralotuxa-";

// Accepts only a whole, non-empty run of decimal digits that fits in 64 bits: "12a", "" and "-3"
// give nothing.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}
}  // namespace

std::string privateFolderName(std::uint64_t process, std::uint32_t random) {
    return std::string(kPrefix).append(std::to_string(process)).append("-").append(std::to_string(random));
}

std::optional<std::uint64_t> privateFolderProcess(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    // Both numbers must parse: "transhoralotuxa-42-7" gives 42, while "transhoralotuxa-42-" or
    // "transhoralotuxa-42" give nothing.
    if (dash == std::string_view::npos || !number(name.substr(dash + 1))) return std::nullopt;
    return number(name.substr(0, dash));
}

PrivateFolder::~PrivateFolder() {
    registration_.reset();  // no longer the handler's to remove
    std::error_code ignored;
    // Failures are swallowed, and whatever cannot be removed stays.
    std::filesystem::remove_all(path_, ignored);
}

void copyFileQuietly(const std::filesystem::path& from, const std::filesystem::path& to) noexcept {
    std::error_code ignored;
    // The error_code overload does not throw. With default options it fails when the target
    // already exists.
    std::filesystem::copy_file(from, to, ignored);
}

}  // namespace tht
