/*
 * Turns a recorded run into every disk state a power cut could leave, rebuilds each one on the
 * real folders, runs the next run's start over it, and checks what remains against the run's
 * before and after. record captures the disk, the run's operations through a recorder, and the
 * disk afterwards, and requires the replayed log to reproduce the final disk. explore walks the
 * crash points, takes each distinct state once, and gathers its counts and the first few violation
 * texts. All states share the one disk under the root folder, so each must be materialized,
 * recovered and read back in that order before the next.
 */
#include "run/crash_explorer.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "platform/temporary_files.h"
#include "run/run_lock.h"
#include "store/commit_journal.h"
#include "support/recording_files.h"

namespace tht::test {
namespace {

namespace fs = std::filesystem;

// Only this many violation texts are kept; the violations count still covers every one.
constexpr std::size_t kViolationsShown = 6;

// ASCII-only upper-casing, for comparing names regardless of case; other bytes stay as they are.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Tells a missing file (nullopt) from an empty one (an empty view).
std::optional<std::string_view> bytesOf(const DiskState& s, const fs::path& p) {
    if (!s.hasFile(p)) return std::nullopt;
    return s.bytes(p);
}

// The files that are all old or all new together: Horalina's tables, or the timetable.
std::vector<fs::path> groupFiles(const RecordedRun& run) {
    // The union of before and after, so a table only one side has still belongs to the group;
    // names are matched regardless of case, and the set keeps them sorted and once each.
    std::set<fs::path> group;
    for (const DiskState* s : {&run.before, &run.after})
        for (const auto& [p, bytes] : s->files) {
            if (run.folders.timetable ? (p.parent_path() == run.folders.tuxa && upper(p.filename().string()) == "TUXA_HORARIO.TXT")
                                      : (p.parent_path() == run.folders.htemp && upper(p.extension().string()) == ".DBF"))
                group.insert(p);
        }
    return {group.begin(), group.end()};
}

// 1: as before the run; 2: as after it; both when they are the same.
int versionOf(const RecordedRun& run, const DiskState& s, const fs::path& p) {
    // Bit 1 means equal to before and bit 2 equal to after; absent in all three counts as equal,
    // so a file the run never had gives 3, and one that is present before and after but missing
    // now gives 0.
    const auto now = bytesOf(s, p);
    return (now == bytesOf(run.before, p) ? 1 : 0) | (now == bytesOf(run.after, p) ? 2 : 0);
}

// "ASIGNAT.DBF new, AULAS.DBF missing, ..." for a message.
std::string describeGroup(const RecordedRun& run, const DiskState& s) {
    std::string text;
    for (const fs::path& p : groupFiles(run)) {
        if (!text.empty()) text += ", ";
        text += p.filename().string();
        // 0 with the file present means its bytes match neither side, so it is reported as cut,
        // with its size.
        const int v = versionOf(run, s, p);
        if (v == 3) text += " same";
        else if (v == 1) text += " old";
        else if (v == 2) text += " new";
        else if (!s.hasFile(p)) text += " missing";
        else text.append(" cut (").append(std::to_string(s.bytes(p).size())).append(" bytes)");
    }
    return text;
}

bool hasJournal(const RecordedRun& run, const DiskState& s) {
    for (const fs::path& folder : {run.folders.htemp, run.folders.tuxa})
        if (s.hasFile(folder / std::string(kCommitJournalFile))) return true;
    return false;
}

// Only files present before the run count; a table the run was adding may be missing.
bool missesAFile(const RecordedRun& run, const DiskState& s) {
    for (const fs::path& p : groupFiles(run))
        if (run.before.hasFile(p) && !s.hasFile(p)) return true;
    return false;
}

// "Transformado=" is 13 characters, so the value starts at at + 13 and runs to the first CR or LF
// or to the end; with no file or no key the status is "none".
std::string statusOf(const std::optional<std::string_view>& ini) {
    if (!ini) return "none";
    const auto at = ini->find("Transformado=");
    if (at == std::string_view::npos) return "none";
    const auto end = ini->find_first_of("\r\n", at);
    return std::string(ini->substr(at + 13, end == std::string_view::npos ? std::string_view::npos : end - at - 13));
}

// Replaces only the value and keeps the rest, e.g. "Transformado=1\r\nX" with "0" gives
// "Transformado=0\r\nX"; text without the key comes back unchanged.
std::string withStatus(std::string_view ini, std::string_view status) {
    const auto at = ini.find("Transformado=");
    if (at == std::string_view::npos) return std::string(ini);
    const auto end = ini.find_first_of("\r\n", at);
    return std::string(ini.substr(0, at + 13)).append(status).append(end == std::string_view::npos ? "" : ini.substr(end));
}

}  // namespace

std::string Exploration::line(const std::string& kind) const {
    return std::string("crash explorer: ")
        .append(kind)
        .append(": ")
        .append(std::to_string(crashPoints))
        .append(" crash points, ")
        .append(std::to_string(explored))
        .append(" states explored (")
        .append(std::to_string(built))
        .append(" built, ")
        .append(std::to_string(notTried))
        .append(" left out by the bounds), ")
        .append(std::to_string(violations))
        .append(" violations");
}

namespace {

// The system's operations without the flushes: after a state is made nothing
// cuts the power again, and the disk reads the same with or without them,
// thousands of times faster.
class Unflushed final : public DurableFiles {
public:
    // With links off, link reports failure without calling the system, as a file system that
    // declines second names.
    explicit Unflushed(bool links) : links_(links) {}
    NativeFile create(const fs::path& p) override { return sys().create(p); }
    void write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) override {
        sys().write(file, p, offset, bytes);
    }
    void flush(NativeFile, const fs::path&) override {}
    void close(NativeFile file, const fs::path& p) override { sys().close(file, p); }
    // The third argument is dropped and false passed on.
    void rename(const fs::path& from, const fs::path& to, bool) override { sys().rename(from, to, false); }
    bool link(const fs::path& existing, const fs::path& second) override {
        return links_ && sys().link(existing, second);
    }
    void remove(const fs::path& p) override { sys().remove(p); }
    void makeFolder(const fs::path& p) override { sys().makeFolder(p); }
    void flushFolder(const fs::path&) override {}

private:
    static DurableFiles& sys() { return systemDurableFiles(); }
    bool links_;
};

// The start of the next run, as startNextRun, without the flushes.
void startNextRunUnflushed(const RunFolders& folders, bool links) {
    // inPlace is a named local so that it lasts through the whole call to startNextRun.
    Unflushed unflushed(links);
    const DurableFilesInPlace inPlace(unflushed);
    startNextRun(folders);
}

}  // namespace

void startNextRun(const RunFolders& folders) {
    // A process started after the cut, and after the reboot, finds every
    // temporary older than itself; this one started before the state was
    // made, so each sweep is told so.
    const auto later = std::chrono::system_clock::now() + std::chrono::hours(24);
    // The driver's first step: the status file's folder.
    removeStaleTemporaries(folders.ini.parent_path(), later - kLongStale);
    for (const fs::path& folder : {folders.htemp, folders.tuxa}) {
        // A folder the crashed state lacks is skipped rather than made or reported.
        if (!fs::exists(folder)) continue;
        { const RunLock lock = RunLock::take(folder, RunLock::Use::Alone); }
        removeStaleTemporaries(folder, later);
    }
}

std::vector<std::string> checkRecovered(const RecordedRun& run, std::size_t after, const DiskState& recovered) {
    std::vector<std::string> found;
    const std::vector<fs::path> group = groupFiles(run);
    // An empty group leaves both flags true, so it never counts as mixed.
    bool allOld = true, allNew = true;
    for (const fs::path& p : group) {
        const int v = versionOf(run, recovered, p);
        allOld = allOld && (v & 1);
        allNew = allNew && (v & 2);
    }
    if (!allOld && !allNew) found.push_back("mixed after recovery: " + describeGroup(run, recovered));

    const auto ini = bytesOf(recovered, run.folders.ini);
    const std::string status = statusOf(ini);
    if (ini) {
        std::set<std::string> whole;
        for (const DiskState* s : {&run.before, &run.after})
            if (const auto b = bytesOf(*s, run.folders.ini)) {
                whole.insert(std::string(*b));
                // A status file equal to before or after, or to either with its status set to 0,
                // is accepted as whole.
                whole.insert(withStatus(*b, "0"));
            }
        if (!whole.contains(std::string(*ini)))
            found.push_back(std::string("the status file is neither old nor new: \"").append(*ini).append("\""));
    }
    // Status 1 is allowed over the old set only when the cut came before the run's first touch of
    // the folders: with firstTouch 4, a cut after 3 operations passes and one after 5 does not.
    if (status == "1" && !allNew && !(allOld && after <= run.firstTouch))
        found.push_back("status 1 without the new set whole: " + describeGroup(run, recovered));

    // Every other file, ours or not: the old one or the new one, whole; none
    // that is neither (a journal, a temporary, a set half made).
    std::set<fs::path> all;
    for (const DiskState* s : {&run.before, &run.after, &recovered})
        for (const auto& [p, bytes] : s->files) all.insert(p);
    for (const fs::path& p : all) {
        // The group, the status file, lock files and any file equal to its old or new version are
        // already accounted for.
        if (std::ranges::find(group, p) != group.end() || p == run.folders.ini) continue;
        if (p.filename() == std::string(kRunLockFile)) continue;
        if (versionOf(run, recovered, p) != 0) continue;
        if (!recovered.hasFile(p)) found.push_back(p.generic_string() + " is missing");
        else if (!run.before.hasFile(p) && !run.after.hasFile(p)) found.push_back(p.generic_string() + " is left behind");
        else found.push_back(p.generic_string() + " is neither old nor new (" + std::to_string(recovered.bytes(p).size()) + " bytes)");
    }
    for (const fs::path& f : recovered.folders)
        if (!run.before.folders.contains(f) && !run.after.folders.contains(f))
            found.push_back("the folder " + f.generic_string() + " is left behind");

    // The undo of the run: with the new set in place, its kept set holds the old one whole.
    if (allNew && !allOld && !run.keptSet.empty())
        for (const fs::path& p : group) {
            // A table the run added has no old copy to keep, so it is skipped.
            const auto old = bytesOf(run.before, p);
            if (!old) continue;
            const auto kept = bytesOf(recovered, run.keptSet / p.filename());
            if (kept != old)
                found.push_back("the new set stands but the kept set has " +
                                (kept ? "another " + p.filename().string() : "no " + p.filename().string()));
        }
    return found;
}

Exploration explore(const RecordedRun& run, const FileLog& log, CrashModel model, CrashBounds bounds) {
    Exploration e;
    const CrashStates states(run.start, log, model, bounds);
    e.crashPoints = states.crashPoints();
    std::set<DiskState> seen;
    for (std::size_t k = 0; k < states.crashPoints(); ++k) {
        const CrashPoint point = states.at(k);
        e.built += point.built;
        // Combinations the bounds left out, of both kinds, are counted without being built.
        e.notTried += point.subsetsLeft + point.cutOff;
        bool missing = false;
        for (const DiskState& crashed : point.states) {
            // Computed before the repeat check, so a crash point counts as missing a file even
            // when all its states were seen at earlier points.
            const bool misses = missesAFile(run, crashed);
            missing = missing || misses;
            if (!seen.insert(crashed).second) continue;
            ++e.explored;
            if (misses) ++e.statesWithMissing;
            if (hasJournal(run, crashed)) e.withJournal.push_back({k, crashed});
            // The state is written onto the real folders; the next run's start and the read-back
            // below work on that disk.
            materialize(crashed);
            std::vector<std::string> found;
            try {
                startNextRunUnflushed(run.folders, run.links);
            } catch (const std::exception& stopped) {
                found.push_back(std::string("the next run stopped: ").append(stopped.what()));
            }
            const std::vector<std::string> more = checkRecovered(run, k, readDiskState({run.folders.root}));
            found.insert(found.end(), more.begin(), more.end());
            if (found.empty()) continue;
            ++e.violations;
            if (e.firstViolations.size() >= kViolationsShown) continue;
            // Crash point k follows k operations, so the last one done is log entry k - 1; point 0
            // follows none.
            std::string text = "cut after " + (k == 0 ? std::string("nothing") : log.describe(k - 1));
            text.append("\n    left: ").append(describeGroup(run, crashed));
            text.append(hasJournal(run, crashed) ? ", a journal" : ", no journal");
            for (const std::string& f : found) text.append("\n    then: ").append(f);
            e.firstViolations.push_back(std::move(text));
        }
        if (missing) {
            if (e.pointsWithMissing++ == 0) e.firstMissing = k;
            e.lastMissing = k;
        }
    }
    return e;
}

RecordedRun record(const RunFolders& folders, const std::function<fs::path()>& run, DurableFiles& inner) {
    RecordedRun r;
    r.folders = folders;
    r.before = readDiskState({folders.root});
    // For a plain run the operations start from before; recordRecovery later replaces before but
    // leaves start as the crashed state.
    r.start = r.before;
    RecordingFiles recorder(inner);
    {
        // The recorder stands in for the durable operations only while run() executes.
        const DurableFilesInPlace inPlace(recorder);
        r.keptSet = run();
    }
    r.log = recorder.log();
    r.after = readDiskState({folders.root});
    CrashStates(r.start, r.log, kSystemModel).requireReplayMatches(r.after);
    // With no operation under either folder, firstTouch stays at the log's size.
    r.firstTouch = r.log.size();
    for (std::size_t i = 0; i < r.log.size(); ++i) {
        const FileOp& op = r.log.ops()[i];
        if (isUnder(op.path, folders.htemp) || isUnder(op.path, folders.tuxa)) {
            r.firstTouch = i;
            break;
        }
    }
    return r;
}

RecordedRun recordRecovery(const RecordedRun& run, const DiskState& crashed) {
    materialize(crashed);
    RecordedRun r = record(run.folders, [&] {
        startNextRun(run.folders);
        return fs::path();
    });
    // The recovery is checked against the interrupted run's old and new sets and its kept set, not
    // against what the recovery itself found and left.
    r.before = run.before;
    r.after = run.after;
    r.keptSet = run.keptSet;
    r.firstTouch = 0;  // the run this one recovers had touched the folders
    return r;
}

// Copies every operation with its bytes except the one at index; an index past the end copies them
// all.
FileLog without(const FileLog& log, std::size_t index) {
    FileLog less;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (i != index) less.add(log.ops()[i], log.bytes(log.ops()[i]));
    return less;
}

}  // namespace tht::test
