#pragma once
// The files and folders under some folders (the roots) at one moment: what a
// run found, what it left, or what a power cut may leave. Taken from the
// disk, compared, and written back to the disk for the next run to find.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tht::test {

struct DiskState {
    std::vector<std::filesystem::path> roots;
    // Contents are shared: the states of one crash point differ in a file or
    // two, and a table is megabytes.
    std::map<std::filesystem::path, std::shared_ptr<const std::string>> files;
    // Every folder, the roots that exist among them.
    std::set<std::filesystem::path> folders;

    bool hasFile(const std::filesystem::path& p) const;
    // The file's bytes; throws std::runtime_error naming p when there is none.
    std::string_view bytes(const std::filesystem::path& p) const;
};

// Files and folders are the same, bytes for bytes; roots are not compared.
bool operator==(const DiskState& a, const DiskState& b);
inline bool operator!=(const DiskState& a, const DiskState& b) { return !(a == b); }
// An order over the same, for sets of states.
bool operator<(const DiskState& a, const DiskState& b);

// Every file and folder under roots (a root that is missing is left out).
// Throws std::runtime_error naming anything that is neither, such as a
// symbolic link: the model has no place for one.
DiskState readDiskState(std::vector<std::filesystem::path> roots);

// "" when the two are the same, else the first path where actual departs
// from expected and how.
std::string firstDifference(const DiskState& expected, const DiskState& actual);

// One line per folder and file, with the file's size, for failure messages.
std::string describe(const DiskState& state);

// The same state with each root moved: moves are (old root, new root) pairs,
// one for every root of state.
DiskState rebased(const DiskState& state,
                  const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& moves);

// Replaces whatever is under each root with state's files and folders. Hard
// links come out as copies. Refuses (std::runtime_error) a root outside the
// system's temporary folder: it removes the root first.
void materialize(const DiskState& state);

// True when p is root or lies under it, by their names.
bool isUnder(const std::filesystem::path& p, const std::filesystem::path& root);

}  // namespace tht::test
