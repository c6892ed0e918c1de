#pragma once
// Whole runs recorded through the durable operations, and every state a
// power cut during them may leave, each taken through the start of the next
// run and checked: the tables (or the timetable) all old or all new, the
// status never 1 over less than the new set, every other file of ours old or
// new and whole, the old set kept where the new one stands, nothing of ours
// left behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/durable_files.h"
#include "support/crash_states.h"
#include "support/disk_state.h"
#include "support/file_log.h"

namespace tht::test {

// The model of the system the tests run on.
#ifdef _WIN32
inline constexpr CrashModel kSystemModel = CrashModel::windows;
#else
inline constexpr CrashModel kSystemModel = CrashModel::posix;
#endif

// The folders of a run and what is to be all old or all new in it.
struct RunFolders {
    std::filesystem::path root;   // holds the other three: the state's one root
    std::filesystem::path htemp;  // Horalina's data folder
    std::filesystem::path tuxa;
    std::filesystem::path ini;    // the status file
    // Only the timetable changes (an import); else Horalina's tables do.
    bool timetable = false;
};

// A run as it was recorded: the disk before and after, and its operations.
struct RecordedRun {
    RunFolders folders;
    // What a whole run found and left: the old and the new.
    DiskState before, after;
    // Where the recorded operations started: before, or, for a recovery,
    // the state a cut left.
    DiskState start;
    // The first operation in Horalina's or the TUXA folder: until it, the
    // status an earlier run left stands beside the old set.
    std::size_t firstTouch = 0;
    FileLog log;
    std::filesystem::path keptSet;  // the set the run kept; empty: none
    // The file system makes second names (else, as FAT, it declines them,
    // for the next run as for this one).
    bool links = true;
};

struct Exploration {
    std::size_t crashPoints = 0;
    std::uint64_t built = 0;         // states the model built, repeats counted
    std::size_t explored = 0;        // distinct states taken through the next run
    std::size_t violations = 0;      // states where a check failed
    std::uint64_t notTried = 0;      // combinations the bounds left out
    std::vector<std::string> firstViolations;  // described, the first few
    // Before any recovery: crash points and distinct states where a table
    // (or the timetable) that was there before is missing.
    std::size_t pointsWithMissing = 0;
    std::size_t statesWithMissing = 0;
    std::size_t firstMissing = 0, lastMissing = 0;  // the first and last such crash point
    // Distinct crashed states that hold a commit journal, for exploring
    // recovery itself.
    struct Crashed {
        std::size_t after;
        DiskState state;
    };
    std::vector<Crashed> withJournal;

    std::string line(const std::string& kind) const;
};

// The start of any next run: the stale temporaries beside the status file
// removed, then each folder's lock taken alone, which finishes
// or undoes an interrupted commit and removes the stale temporaries (those
// older than the process, as everything a power cut left is). Throws what
// the run would stop with.
void startNextRun(const RunFolders& folders);

// The checks on the disk after the next run's start; each violation described.
// `after` is the operations of the run done when the cut came.
std::vector<std::string> checkRecovered(const RecordedRun& run, std::size_t after, const DiskState& recovered);

// Every state of every crash point of log over run.start, materialized,
// taken through startNextRun and checked. Distinct states are explored once.
Exploration explore(const RecordedRun& run, const FileLog& log, CrashModel model, CrashBounds bounds);

// The run's recording: before, the run under a recorder over inner, after;
// requires the log replayed to match the disk.
// run gives back the set it kept (empty: none).
RecordedRun record(const RunFolders& folders, const std::function<std::filesystem::path()>& run,
                   DurableFiles& inner = systemDurableFiles());
// The start of the next run recorded from the state a cut left, with run's
// old and new to check against; `after` as for checkRecovered.
RecordedRun recordRecovery(const RecordedRun& run, const DiskState& crashed);

// The log without operation index (a flush taken out on purpose).
FileLog without(const FileLog& log, std::size_t index);

}  // namespace tht::test
