/*
 * Builds, from a snapshot of the folders and a recorded log of file operations, the disk states a
 * power cut could leave after any prefix of that log. For one crash point, Model first works out
 * each file's possible bytes: everything written, or a block-aligned cut over what the last flush
 * made durable. It then marks the name operations that a later folder flush (POSIX model) or a
 * later write-through rename (Windows model) has made durable. The other name operations are kept
 * or lost in subsets chosen by subsetsOf and replayed through Replay into Names, and the byte
 * choices are combined odometer-style up to maxStates, with duplicates dropped. The constructor
 * normalises and checks the log once, and at, everythingKept and requireReplayMatches each build a
 * fresh Model from it.
 */
#include "support/crash_states.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace tht::test {

namespace fs = std::filesystem;

namespace {

using Bytes = std::shared_ptr<const std::string>;

// Cuts fall on these boundaries: a cut keeps whole blocks of new bytes.
constexpr std::uint64_t kBlock = 512;
// Files of at most this many blocks are cut at every block boundary. Larger ones are cut only at
// 0, after the first block, at the middle block and before the last block.
constexpr std::uint64_t kEveryCutUpTo = 8;  // blocks

// Clamps at the maximum instead of wrapping, so counts of skipped combinations stay meaningful
// when they overflow.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// Clamps the product of choice counts; a zero factor gives 0 without the division check.
std::uint64_t saturatingMul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

// Only these change what names point at, so only these can be lost by a cut. Writes, flushes,
// closes and folder flushes are handled as contents or durability.
bool isNameOp(FileOpKind kind) {
    return kind == FileOpKind::create || kind == FileOpKind::rename || kind == FileOpKind::link ||
           kind == FileOpKind::remove || kind == FileOpKind::makeFolder;
}

// The folders whose flush makes op's names durable.
std::vector<fs::path> foldersOf(const FileOp& op) {
    // A rename across folders needs both folders flushed. A link only adds the target name, so
    // only its folder counts.
    switch (op.kind) {
    case FileOpKind::rename: {
        fs::path a = op.path.parent_path(), b = op.target.parent_path();
        if (a == b) return {a};
        return {a, b};
    }
    case FileOpKind::link: return {op.target.parent_path()};
    default: return {op.path.parent_path()};
    }
}

// What the names of a crash state point at: a file's content by its index
// among the files the model knows (the snapshot's, then those created).
struct Names {
    // Path to file index, the index used in Contents::choices; folders are kept apart so that
    // files and folders cannot share a name.
    std::map<fs::path, std::size_t> files;
    std::set<fs::path> folders;
};

// The bytes of every file at one crash point, each as the choices a power
// cut leaves of it: [0] keeps all.
struct Contents {
    // Indexed like Names::files values: snapshot files first, each with one choice, then created
    // files in log order.
    std::vector<std::vector<Bytes>> choices;
    std::map<std::size_t, std::size_t> createdBy;  // create's op index -> file
    std::size_t open = 0;                           // files with unflushed bytes
};

// fs::path orders by component, so anything under folder sorts directly after it: checking the
// first folder and the first file above it is enough.
bool hasChildren(const Names& names, const fs::path& folder) {
    auto under = [&](const fs::path& p) { return p != folder && isUnder(p, folder); };
    auto f = names.folders.upper_bound(folder);
    if (f != names.folders.end() && under(*f)) return true;
    auto g = names.files.upper_bound(folder);
    return g != names.files.end() && under(g->first);
}

class Replay {
public:
    // Names is changed in place; roots and names must outlive the Replay.
    Replay(const std::vector<fs::path>& roots, Names& names) : roots_(roots), names_(names) {}

    // A durable rename or link whose file's own name was lost still names
    // that file: made durable names it; kept names the file every operation
    // kept would name there (that is, made).
    void apply(const FileOp& op, std::size_t createdFile, const Names* made = nullptr) {
        // Set on every call, so a made map given for one durable operation does not leak into the
        // next.
        made_ = made;
        switch (op.kind) {
        case FileOpKind::create:
            // A create whose name is taken or whose folder is absent in this state names nothing,
            // and its file stays unreachable unless a durable rename or link finds it through
            // made.
            if (free(op.path) && folderThere(op.path.parent_path())) names_.files[op.path] = createdFile;
            break;
        case FileOpKind::rename: rename(op.path, op.target); break;
        case FileOpKind::link: {
            // The source may resolve through made, so a durable link keeps its file even when the
            // create before it was lost.
            auto file = fileAt(op.path);
            if (file && free(op.target) && folderThere(op.target.parent_path())) names_.files[op.target] = *file;
            break;
        }
        case FileOpKind::remove:
            // A file name goes first; a folder is removed only when it is empty in this state,
            // otherwise the remove leaves it.
            if (names_.files.erase(op.path) == 0 && names_.folders.count(op.path) && !hasChildren(names_, op.path)) {
                names_.folders.erase(op.path);
            }
            break;
        case FileOpKind::makeFolder:
            if (free(op.path) && folderThere(op.path.parent_path())) names_.folders.insert(op.path);
            break;
        default: break;
        }
    }

private:
    // Example: create of tmp lost, rename tmp to journal durable. tmp is not in names_ but is in
    // made_, so journal gets the file that every-operation replay gave tmp.
    std::optional<std::size_t> fileAt(const fs::path& p) const {
        auto it = names_.files.find(p);
        if (it != names_.files.end()) return it->second;
        if (made_) {
            auto there = made_->files.find(p);
            if (there != made_->files.end()) return there->second;
        }
        return std::nullopt;
    }

    bool free(const fs::path& p) const { return !names_.files.count(p) && !names_.folders.count(p); }

    // A folder outside every root (a root's parent) is taken as there.
    bool folderThere(const fs::path& f) const {
        if (names_.folders.count(f)) return true;
        for (const auto& root : roots_) {
            if (isUnder(f, root)) return false;
        }
        return true;
    }

    void rename(const fs::path& from, const fs::path& to) {
        // A rename into a folder that is missing in this state does nothing, like a rename onto
        // itself.
        if (from == to || !folderThere(to.parent_path())) return;
        if (auto file = fileAt(from)) {
            // A file may replace an existing file (the map assignment overwrites it) but not a
            // folder.
            if (names_.folders.count(to)) return;
            names_.files.erase(from);
            names_.files[to] = *file;
            return;
        }
        // A folder rename needs a folder at from, no file at to, and a target outside itself.
        if (!names_.folders.count(from) || names_.files.count(to) || isUnder(to, from)) return;
        // An existing folder at to is replaced only when it is empty.
        if (names_.folders.count(to) && hasChildren(names_, to)) return;
        names_.folders.erase(to);
        // Rewrites every path under from; example: from a, to b makes a/x/y into b/x/y. Other
        // paths are unchanged.
        auto moved = [&](const fs::path& p) {
            if (p == from) return to;
            return isUnder(p, from) ? (to / p.lexically_relative(from)).lexically_normal() : p;
        };
        // Rebuilt rather than edited in place, because renamed keys change their order in the set
        // and map.
        std::set<fs::path> folders;
        for (const auto& f : names_.folders) folders.insert(moved(f));
        std::map<fs::path, std::size_t> files;
        for (const auto& [p, file] : names_.files) files[moved(p)] = file;
        names_.folders = std::move(folders);
        names_.files = std::move(files);
    }

    const std::vector<fs::path>& roots_;
    Names& names_;
    const Names* made_ = nullptr;
};

}  // namespace

// Block count rounds up. Size 0 gives {0}. Size 1000 gives 2 blocks and cuts 0, 512. Size 5000
// gives 10 blocks and cuts 0, 512, 2560, 4608.
std::vector<std::uint64_t> cutPoints(std::uint64_t size) {
    std::uint64_t blocks = (size + kBlock - 1) / kBlock;
    std::vector<std::uint64_t> cuts{0};
    if (blocks <= kEveryCutUpTo) {
        for (std::uint64_t j = 1; j < blocks; ++j) cuts.push_back(j * kBlock);
    } else {
        cuts.push_back(kBlock);
        cuts.push_back(blocks / 2 * kBlock);
        cuts.push_back((blocks - 1) * kBlock);
    }
    return cuts;
}

namespace {

// Holds references only; it is built per call and must not outlive before or log.
struct Model {
    const DiskState& before;
    const FileLog& log;
    CrashModel kind;

    Contents contentsAt(std::size_t after) const {
        Contents contents;
        // Map order here matches the numbering in names(), so a file index means the same file in
        // both.
        for (const auto& f : before.files) contents.choices.push_back({f.second});
        const std::size_t known = contents.choices.size();
        std::vector<std::string> current, durable;
        std::map<NativeFile, std::size_t> open;
        for (std::size_t i = 0; i < after; ++i) {
            const FileOp& op = log.ops()[i];
            // Failed operations change nothing on disk and are skipped everywhere in the model.
            if (op.result != FileOpResult::done) continue;
            if (op.kind == FileOpKind::create) {
                // Created files are numbered after the snapshot's, in creation order.
                contents.createdBy[i] = known + current.size();
                open[op.file] = current.size();
                current.emplace_back();
                durable.emplace_back();
                continue;
            }
            if (op.kind != FileOpKind::write && op.kind != FileOpKind::flush && op.kind != FileOpKind::close) continue;
            auto it = open.find(op.file);
            if (it == open.end()) {
                // Every write, flush and close must use a handle from a create in this log.
                throw std::runtime_error(std::string("a file not created through the seam: ").append(log.describe(i)));
            }
            std::string& bytes = current[it->second];
            if (op.kind == FileOpKind::write) {
                std::string_view written = log.bytes(op);
                // A write past the end zero-fills the gap: size 10, 4 bytes at offset 20 gives 24
                // bytes with 10 to 19 zero.
                if (bytes.size() < op.offset + written.size()) bytes.resize(op.offset + written.size(), '\0');
                bytes.replace(op.offset, written.size(), written);
            } else if (op.kind == FileOpKind::flush) {
                durable[it->second] = bytes;
            } else {
                // Closing only forgets the handle; unflushed bytes stay open to a cut.
                open.erase(it);
            }
        }
        for (std::size_t f = 0; f < current.size(); ++f) {
            std::vector<Bytes> choices{std::make_shared<const std::string>(current[f])};
            // Choice 0 is always every byte written; the extra choices exist only for files
            // changed since their last flush.
            if (current[f] != durable[f]) {
                ++contents.open;
                for (std::uint64_t b : cutPoints(current[f].size())) {
                    std::string cut = current[f].substr(0, b);
                    // New bytes up to the cut, then the durable bytes past it. Durable 1000 and
                    // current 1200 bytes, cut at 512: new 0 to 511 plus durable 512 to 999.
                    if (b < durable[f].size()) cut.append(durable[f], b, std::string::npos);
                    bool seen = false;
                    for (const auto& c : choices) seen = seen || *c == cut;
                    if (!seen) choices.push_back(std::make_shared<const std::string>(std::move(cut)));
                }
            }
            contents.choices.push_back(std::move(choices));
        }
        return contents;
    }

    // For each of the first after operations: true when it is a name
    // operation that a power cut can no longer undo.
    std::vector<bool> durableNames(std::size_t after) const {
        // Walks backwards so that, at each operation, flushed holds the folder flushes that come
        // after it.
        std::vector<bool> durable(after, false);
        std::set<fs::path> flushed;
        bool writtenThrough = false;
        for (std::size_t i = after; i-- > 0;) {
            const FileOp& op = log.ops()[i];
            if (op.result != FileOpResult::done) continue;
            if (kind == CrashModel::posix && op.kind == FileOpKind::flushFolder) flushed.insert(op.path);
            // Set before the name check below, so a write-through rename counts as durable itself,
            // and so does every name operation before it.
            if (kind == CrashModel::windows && op.kind == FileOpKind::rename && op.writeThrough) writtenThrough = true;
            if (!isNameOp(op.kind)) continue;
            if (kind == CrashModel::windows) {
                durable[i] = writtenThrough;
            } else {
                bool all = true;
                // Durable under POSIX only when every folder it touches is flushed later in the
                // prefix.
                for (const auto& f : foldersOf(op)) all = all && flushed.count(f) != 0;
                durable[i] = all;
            }
        }
        return durable;
    }

    // The names after the first after operations, keeping the open name
    // operations (indices in open) whose flag in kept is set.
    Names names(std::size_t after, const Contents& contents, const std::vector<bool>& durable,
                const std::vector<std::size_t>& open, const std::vector<bool>& kept) const {
        Names names;
        std::size_t file = 0;
        // Same numbering as contentsAt: snapshot files in map order.
        for (const auto& f : before.files) names.files[f.first] = file++;
        names.folders = before.folders;
        // Every operation applied, so that durable operations can find files whose names this
        // state lost.
        Names all = names;  // every operation kept, beside
        Replay replay(before.roots, names), replayAll(before.roots, all);
        std::size_t next = 0;
        for (std::size_t i = 0; i < after; ++i) {
            const FileOp& op = log.ops()[i];
            if (op.result != FileOpResult::done || !isNameOp(op.kind)) continue;
            auto created = contents.createdBy.find(i);
            std::size_t createdFile = created == contents.createdBy.end() ? 0 : created->second;
            bool keep = durable[i];
            // Indices in open increase with i, so next only moves forward; kept[next] is this
            // operation's flag.
            if (!keep) {
                while (open[next] != i) ++next;
                keep = kept[next];
            }
            // A durable operation resolves names through the every-operation replay; a kept open
            // one does not.
            if (keep) replay.apply(op, createdFile, durable[i] ? &all : nullptr);
            replayAll.apply(op, createdFile);
        }
        return names;
    }
};

// Returns kept flags per open name operation and sets left to the subsets not tried.
std::vector<std::vector<bool>> subsetsOf(std::size_t open, const CrashBounds& bounds, std::uint64_t& left) {
    std::vector<std::vector<bool>> subsets;
    left = 0;
    // Only prefixes in log order, from all kept down to none: open + 1 subsets.
    if (bounds.namesInLogOrder) {
        for (std::size_t len = open + 1; len-- > 0;) {
            std::vector<bool> kept(open, false);
            for (std::size_t j = 0; j < len; ++j) kept[j] = true;
            subsets.push_back(std::move(kept));
        }
        return subsets;
    }
    // Every subset, starting from all kept; open 3 gives 8. The cap at 20 keeps the shift and the
    // count bounded.
    if (open <= std::min<std::size_t>(bounds.everySubsetUpTo, 20)) {
        for (std::uint64_t mask = (std::uint64_t{1} << open); mask-- > 0;) {
            std::vector<bool> kept(open);
            for (std::size_t j = 0; j < open; ++j) kept[j] = (mask >> j) & 1;
            subsets.push_back(std::move(kept));
        }
        return subsets;
    }
    std::set<std::vector<bool>> seen;
    auto add = [&](std::vector<bool> kept) {
        if (seen.insert(kept).second) subsets.push_back(std::move(kept));
    };
    // All kept, all but one, all but two; then none kept, one kept, two kept. The seen set drops
    // repeats.
    for (bool keep : {true, false}) {  // losing few, then keeping few
        std::vector<bool> all(open, keep);
        add(all);
        for (std::size_t j = 0; j < open; ++j) {
            auto one = all;
            one[j] = !keep;
            add(one);
            for (std::size_t l = j + 1; l < open; ++l) {
                auto two = one;
                two[l] = !keep;
                add(two);
            }
        }
    }
    // Then every prefix. With open 6 this adds only the three-kept prefix, giving 45 subsets and
    // left 19.
    for (std::size_t len = open; len-- > 0;) {
        std::vector<bool> kept(open, false);
        for (std::size_t j = 0; j < len; ++j) kept[j] = true;
        add(kept);
    }
    // Saturates at 64 open operations, where the shift would overflow.
    std::uint64_t all = open >= 64 ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t{1} << open;
    left = all - subsets.size();
    return subsets;
}

}  // namespace

CrashStates::CrashStates(DiskState before, FileLog log, CrashModel model, CrashBounds bounds)
    : before_(std::move(before)), model_(model), bounds_(bounds) {
    // Roots are normalised first so that inRoots compares like with like.
    for (auto& root : before_.roots) root = root.lexically_normal();
    auto inRoots = [&](const fs::path& p) {
        for (const auto& root : before_.roots) {
            if (isUnder(p, root)) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < log.size(); ++i) {
        FileOp op = log.ops()[i];
        op.path = op.path.lexically_normal();
        if (!op.target.empty()) op.target = op.target.lexically_normal();
        bool named = op.kind == FileOpKind::rename || op.kind == FileOpKind::link;
        // A rename or link is checked at both ends; every name must lie under a root of the
        // snapshot.
        if (!inRoots(op.path) || (named && !inRoots(op.target))) {
            throw std::runtime_error(std::string("an operation outside the folders taken before the run: ").append(log.describe(i)));
        }
        log_.add(std::move(op), log.bytes(log.ops()[i]));
    }
    // Replays the whole log once so that a bad handle fails here rather than at some crash point.
    Model{before_, log_, model_}.contentsAt(log_.size());  // throws on a write to a file it does not know
}

CrashPoint CrashStates::at(std::size_t after) const {
    // after equal to the log size is the state after every operation.
    if (after > log_.size()) throw std::out_of_range("crash point past the log");
    Model model{before_, log_, model_};
    CrashPoint point;
    point.after = after;
    Contents contents = model.contentsAt(after);
    point.openData = contents.open;
    std::vector<bool> durable = model.durableNames(after);
    std::vector<std::size_t> open;
    // Open name operations, in log order, as names() expects.
    for (std::size_t i = 0; i < after; ++i) {
        const FileOp& op = log_.ops()[i];
        if (op.result == FileOpResult::done && isNameOp(op.kind) && !durable[i]) open.push_back(i);
    }
    point.openNames = open.size();
    std::set<DiskState> seen;
    for (const auto& kept : subsetsOf(open.size(), bounds_, point.subsetsLeft)) {
        Names names = model.names(after, contents, durable, open, kept);
        // Only files named in this state count; a file with two names appears once after the dedup
        // below.
        std::vector<std::size_t> varying;  // files shown whose bytes a cut may change
        for (const auto& f : names.files) {
            if (contents.choices[f.second].size() > 1) varying.push_back(f.second);
        }
        std::sort(varying.begin(), varying.end());
        varying.erase(std::unique(varying.begin(), varying.end()), varying.end());
        std::uint64_t combinations = 1;
        for (std::size_t f : varying) combinations = saturatingMul(combinations, contents.choices[f].size());
        std::map<std::size_t, std::size_t> choice;
        for (std::size_t f : varying) choice[f] = 0;
        for (std::uint64_t c = 0; c < combinations; ++c) {
            // The cap is per crash point, across all subsets: once it is reached, every later
            // subset adds its untried combinations to cutOff.
            if (point.states.size() >= bounds_.maxStates) {
                point.cutOff = saturatingAdd(point.cutOff, combinations - c);
                break;
            }
            DiskState state;
            state.roots = before_.roots;
            state.folders = names.folders;
            for (const auto& [p, f] : names.files) {
                auto it = choice.find(f);
                // Files with one choice take choice 0.
                state.files[p] = contents.choices[f][it == choice.end() ? 0 : it->second];
            }
            // Counted before deduplication, so built can exceed the number of states.
            ++point.built;
            if (seen.insert(state).second) point.states.push_back(std::move(state));
            // The first varying file turns fastest and carries into the next when it wraps.
            for (std::size_t f : varying) {  // the next combination, as an odometer turns
                if (++choice[f] < contents.choices[f].size()) break;
                choice[f] = 0;
            }
        }
    }
    return point;
}

DiskState CrashStates::everythingKept(std::size_t after) const {
    if (after > log_.size()) throw std::out_of_range("crash point past the log");
    Model model{before_, log_, model_};
    Contents contents = model.contentsAt(after);
    // With every flag true, names() never reads open or kept, so empty vectors are enough.
    std::vector<bool> durable(after, true);
    Names names = model.names(after, contents, durable, {}, {});
    DiskState state;
    state.roots = before_.roots;
    state.folders = names.folders;
    // Choice 0 holds every byte written.
    for (const auto& [p, f] : names.files) state.files[p] = contents.choices[f][0];
    return state;
}

void CrashStates::requireReplayMatches(const DiskState& afterRun) const {
    // An empty string means the replay of every operation equals the folders on disk after the
    // run.
    std::string difference = firstDifference(everythingKept(log_.size()), afterRun);
    if (!difference.empty()) {
        throw std::runtime_error(
            std::string("the folders after the run are not the recorded operations replayed, so something wrote "
                        "them without going through the seam: ").append(difference));
    }
}

}  // namespace tht::test
