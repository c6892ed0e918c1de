/*
 * Reads folder trees into DiskState, compares, orders, prints, moves and writes them back.
 * readDiskState stores every path lexically normalized, and hasFile, bytes and rebased normalize
 * what they take or produce, so keys line up across calls. Contents are held by shared pointer;
 * equality and order compare the pointers first and read bytes only when they differ, so states
 * sharing contents compare cheaply. materialize needs each root below the system's temporary
 * folder, since it empties the root before writing.
 */
#include "support/disk_state.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tht::test {

namespace fs = std::filesystem;

namespace {

std::string readWhole(const fs::path& p) {
    // Binary, so line endings come back as stored; a file that cannot be opened throws naming it.
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ").append(p.generic_string()));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool sameContent(const std::shared_ptr<const std::string>& a, const std::shared_ptr<const std::string>& b) {
    // Shared contents are equal without reading them; otherwise byte by byte. Neither pointer may
    // be null.
    return a == b || *a == *b;
}

}  // namespace

bool DiskState::hasFile(const fs::path& p) const { return files.count(p.lexically_normal()) != 0; }

std::string_view DiskState::bytes(const fs::path& p) const {
    auto it = files.find(p.lexically_normal());
    if (it == files.end()) throw std::runtime_error(std::string("no file ").append(p.generic_string()));
    return *it->second;
}

bool operator==(const DiskState& a, const DiskState& b) {
    if (a.folders != b.folders || a.files.size() != b.files.size()) return false;
    // Both maps are sorted by path and hold the same count, so walking them side by side pairs
    // files of equal rank.
    for (auto i = a.files.begin(), j = b.files.begin(); i != a.files.end(); ++i, ++j) {
        if (i->first != j->first || !sameContent(i->second, j->second)) return false;
    }
    return true;
}

// Folders, then file count, then per file its path and bytes; a strict order that agrees with
// operator==, as std::set needs.
bool operator<(const DiskState& a, const DiskState& b) {
    if (a.folders != b.folders) return a.folders < b.folders;
    if (a.files.size() != b.files.size()) return a.files.size() < b.files.size();
    for (auto i = a.files.begin(), j = b.files.begin(); i != a.files.end(); ++i, ++j) {
        if (i->first != j->first) return i->first < j->first;
        if (i->second != j->second) {
            int c = i->second->compare(*j->second);
            if (c != 0) return c < 0;
        }
    }
    return false;
}

bool isUnder(const fs::path& p, const fs::path& root) {
    auto i = p.begin();
    // Component by component: root /tmp/x holds /tmp/x/y and /tmp/x itself but not /tmp/xy, whose
    // component xy differs from x.
    for (auto j = root.begin(); j != root.end(); ++j, ++i) {
        if (j->empty() && std::next(j) == root.end()) break;  // a root written with a trailing separator
        if (i == p.end() || *i != *j) return false;
    }
    return true;
}

DiskState readDiskState(std::vector<fs::path> roots) {
    DiskState state;
    // roots is taken by value so it can be normalized in place, and these normalized roots are the
    // ones stored.
    for (auto& root : roots) root = root.lexically_normal();
    state.roots = roots;
    for (const auto& root : roots) {
        // symlink_status: a root that is missing, or is a link, is skipped rather than followed.
        if (!fs::is_directory(fs::symlink_status(root))) continue;
        state.folders.insert(root);
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            fs::path p = entry.path().lexically_normal();
            // Links are not followed, so a link inside a root is neither kind and throws.
            auto status = entry.symlink_status();
            if (fs::is_directory(status)) {
                state.folders.insert(p);
            } else if (fs::is_regular_file(status)) {
                state.files[p] = std::make_shared<const std::string>(readWhole(p));
            } else {
                throw std::runtime_error(std::string("neither a file nor a folder: ").append(p.generic_string()));
            }
        }
    }
    return state;
}

std::string firstDifference(const DiskState& expected, const DiskState& actual) {
    // The union of all paths, in path order, so the difference reported is at the smallest
    // differing path.
    std::set<fs::path> paths(expected.folders);
    paths.insert(actual.folders.begin(), actual.folders.end());
    for (const auto& f : expected.files) paths.insert(f.first);
    for (const auto& f : actual.files) paths.insert(f.first);
    for (const auto& p : paths) {
        std::string name = p.generic_string();
        bool folderWanted = expected.folders.count(p) != 0, folderThere = actual.folders.count(p) != 0;
        auto want = expected.files.find(p);
        auto got = actual.files.find(p);
        bool fileWanted = want != expected.files.end(), fileThere = got != actual.files.end();
        // A path is checked as a folder before as a file.
        if (folderWanted != folderThere) return name.append(folderWanted ? ": folder missing" : ": folder not expected");
        if (fileWanted != fileThere) return name.append(fileWanted ? ": file missing" : ": file not expected");
        if (!fileWanted || sameContent(want->second, got->second)) continue;
        const std::string& a = *want->second;
        const std::string& b = *got->second;
        // Ends at the first unequal byte, or at the shorter length when one is a prefix: expected
        // "abc", actual "ab" gives 2 bytes where 3 were expected, first differing at byte 2.
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        return name.append(": ").append(std::to_string(b.size())).append(" bytes where ")
            .append(std::to_string(a.size())).append(" were expected, first differing at byte ").append(std::to_string(at));
    }
    return {};
}

std::string describe(const DiskState& state) {
    std::string text;
    for (const auto& f : state.folders) text.append(f.generic_string()).append("/\n");
    for (const auto& f : state.files) {
        text.append(f.first.generic_string()).append(" (").append(std::to_string(f.second->size())).append(" bytes)\n");
    }
    return text;
}

namespace {

fs::path moved(const fs::path& p, const std::vector<std::pair<fs::path, fs::path>>& moves) {
    // The first pair whose old root holds p wins.
    for (const auto& [from, to] : moves) {
        // Equal paths map straight to the new root: lexically_relative would give "." and
        // normalizing would leave a trailing separator.
        if (p == from) return to.lexically_normal();
        if (isUnder(p, from)) return (to / p.lexically_relative(from)).lexically_normal();
    }
    throw std::runtime_error(std::string("no new place for ").append(p.generic_string()));
}

}  // namespace

DiskState rebased(const DiskState& state, const std::vector<std::pair<fs::path, fs::path>>& moves) {
    DiskState out;
    for (const auto& root : state.roots) out.roots.push_back(moved(root, moves));
    for (const auto& f : state.folders) out.folders.insert(moved(f, moves));
    // Pointers are copied, not bytes: the rebased state shares its contents.
    for (const auto& [p, bytes] : state.files) out.files[moved(p, moves)] = bytes;
    return out;
}

void materialize(const DiskState& state) {
    const fs::path temporary = fs::temp_directory_path().lexically_normal();
    for (const auto& root : state.roots) {
        // The root must be strictly below the temporary folder by name, as remove_all empties it
        // next.
        if (!isUnder(root, temporary) || root == temporary) {
            throw std::runtime_error(std::string("not a folder under the temporary folder: ").append(root.generic_string()));
        }
        fs::remove_all(root);
    }
    for (const auto& f : state.folders) fs::create_directory(f);  // in order: parents first
    for (const auto& [p, bytes] : state.files) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        // A failed write leaves the stream failed, so this one check covers both write and flush.
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ").append(p.generic_string()));
    }
}

}  // namespace tht::test
