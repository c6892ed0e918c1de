/*
 * Manages the folder of kept sets: new sets are named by date, with a " (N)" suffix when that name
 * is taken; listing returns the sets sorted by date, then by N; pruning deletes the oldest sets. A
 * set is removed in two steps: it is renamed under kRemovingPrefix so listKeptSets no longer
 * returns it, then its tree is deleted. Each prune first removes anything still under that prefix,
 * which is what a run left if it died mid-removal.
 */
#include "store/kept_sets.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/durable_files.h"
#include "platform/error.h"
#include "platform/files.h"

namespace tht {
namespace {

namespace fs = std::filesystem;

// A set on its way out: no set's name starts so.
constexpr std::string_view kRemovingPrefix = ".borrando ";

// Fixed-width, zero-padded fields let plain string comparison of these names follow date order.
std::string baseName(const LocalDateTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d.%02d.%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// "YYYY-MM-DD HH.MM.SS" with an optional " (N)": its order is the date's, then N's.
struct SetOrder {
    std::string base;
    long number = 1;
};

// Accepts only the exact digit pattern, optionally followed by " (N)" with at least one digit. A
// name without a suffix gets N 1, and "… (12)" gets N 12. Parsing stops once n passes one million,
// so a long digit run is rejected instead of overflowing.
std::optional<SetOrder> setOrder(std::string_view name) {
    constexpr std::string_view kPattern = "0000-00-00 00.00.00";
    if (name.size() < kPattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (kPattern[i] == '0' ? !digit : name[i] != kPattern[i]) return std::nullopt;
    }
    SetOrder order{std::string(name.substr(0, kPattern.size()))};
    std::string_view rest = name.substr(kPattern.size());
    if (rest.empty()) return order;
    if (rest.size() < 4 || !rest.starts_with(" (") || !rest.ends_with(")")) return std::nullopt;
    rest = rest.substr(2, rest.size() - 3);
    long n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9' || n > 1'000'000) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    order.number = n;
    return order;
}

void removeTreeQuietly(const fs::path& p) noexcept {
    try {
        removeTree(p);
    } catch (const Error&) {
        // The next commit's prune tries again.
    } catch (const fs::filesystem_error&) {
    }
}

}  // namespace

fs::path keptSetsFolder(const fs::path& folder) { return folder / std::string(kKeptSetsFolder); }

fs::path newKeptSetFolder(const fs::path& folder, const LocalDateTime& when) {
    const fs::path root = keptSetsFolder(folder);
    const std::string base = baseName(when);
    std::error_code ec;
    fs::path candidate = root / pathFromUtf8(base);
    // A name counts as taken if a set has it or a set under that name is being removed. Suffixes
    // start at " (2)", matching the implicit N of 1 for the bare name.
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(root / pathFromUtf8(std::string(kRemovingPrefix) + base), ec);
         ++n)
        candidate = root / pathFromUtf8(base + " (" + std::to_string(n) + ")");
    return candidate;
}

std::vector<KeptSet> listKeptSets(const fs::path& folder) {
    std::vector<std::pair<SetOrder, KeptSet>> found;
    std::error_code ec;
    // Any error, such as the folder not existing, ends the listing early without throwing.
    for (fs::directory_iterator it(keptSetsFolder(folder), ec), end; !ec && it != end; it.increment(ec)) {
        if (!folderExists(it->path())) continue;
        const std::string name = displayPath(it->path().filename());
        if (const auto order = setOrder(name)) found.push_back({*order, {name, it->path()}});
    }
    // Equal bases sort by N, so "… (10)" comes after "… (2)", which string order would not give.
    std::ranges::sort(found, [](const auto& a, const auto& b) {
        return a.first.base != b.first.base ? a.first.base < b.first.base : a.first.number < b.first.number;
    });
    std::vector<KeptSet> sets;
    for (auto& [order, set] : found) sets.push_back(std::move(set));
    return sets;
}

std::optional<KeptSet> findKeptSet(const fs::path& folder, std::string_view name) {
    for (KeptSet& set : listKeptSets(folder))
        if (set.name == name) return std::move(set);
    return std::nullopt;
}

void pruneKeptSets(const fs::path& folder, const fs::path& spared, std::size_t limit) noexcept {
    try {
        const fs::path root = keptSetsFolder(folder);
        std::error_code ec;
        std::vector<fs::path> leftovers;
        // What a run that died while removing a set left.
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (displayPath(it->path().filename()).starts_with(kRemovingPrefix)) leftovers.push_back(it->path());
        for (const fs::path& p : leftovers) removeTreeQuietly(p);
        std::vector<KeptSet> sets = listKeptSets(folder);
        // The spared set is never removed, but it still counts toward the limit.
        std::erase_if(sets, [&](const KeptSet& s) { return s.folder == spared; });
        // For example, with limit 3 and a spared set, 2 other sets stay. With no spared set and
        // limit 0, every set is removed.
        const std::size_t others = spared.empty() ? limit : (limit > 0 ? limit - 1 : 0);
        // The list is oldest first, so with 5 sets and others 2 this removes indexes 0, 1 and 2.
        for (std::size_t i = 0; i + others < sets.size(); ++i) {
            const fs::path going = root / pathFromUtf8(std::string(kRemovingPrefix) + sets[i].name);
            // Out of the list in one step first: a set half removed is never offered.
            try {
                durableFiles().rename(sets[i].folder, going, true);
            } catch (const Error&) {
                // A set that cannot be renamed stays listed, and a later prune tries it again.
                continue;
            }
            removeTreeQuietly(going);
        }
    } catch (...) {
        // Only memory can fail here; the next commit prunes again.
    }
}

}  // namespace tht
