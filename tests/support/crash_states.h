#pragma once
// Every state of the disk that a power cut may leave after the first k
// operations of a recorded run, by a model of what the file system keeps.
//
// Data: bytes written to a file and not yet flushed (flush of that file) may
// be lost, kept, or cut at a 512-byte boundary; a cut at b keeps the new
// bytes below b and the flushed ones from b on. Which cuts: see cutPoints.
//
// Names (create, rename, link, remove, makeFolder):
// - POSIX: durable once a later flushFolder of its folder has returned: the
//   parent of a created, removed or made path, of a link's second name, and
//   both parents of a rename between folders (a flush of one folder promises
//   nothing of the other's entry). Until then any subset of them may be kept,
//   each applied in log order; one that finds nothing to act on (its source
//   lost, its folder lost) does nothing. A rename is one step: both its names
//   change or neither. writeThrough is ignored.
// - Windows: a rename written through is durable when it returns, and, as
//   NTFS logs names in sequence on a volume, so is every name operation
//   before it; flushFolder does nothing. The rest are open as on POSIX (any
//   subset) or, with CrashBounds::namesInLogOrder, a prefix of them in log
//   order, which is what a sequential log allows.
// A durable rename or link whose source name was lost (its create still
// open) names the file all the same; a name put in a folder that was lost is
// lost with it, whatever flushed the folder itself. flush only touches data,
// close nothing; an operation that failed or was
// declined did nothing.
//
// In a test:
//   DiskState before = readDiskState({horalina, tuxa});
//   RecordingFiles recorder(systemDurableFiles());
//   { DurableFilesInPlace in(recorder); ...the run... }
//   CrashStates states(before, recorder.log(), CrashModel::posix);
//   states.requireReplayMatches(readDiskState({horalina, tuxa}));
//   for (std::size_t k = 0; k < states.crashPoints(); ++k)
//       for (const DiskState& s : states.at(k).states) { materialize(s); ...the next run, the checks... }
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/disk_state.h"
#include "support/file_log.h"

namespace tht::test {

enum class CrashModel { posix, windows };

struct CrashBounds {
    // Distinct states built at one crash point; the combinations past it are
    // counted in CrashPoint::cutOff.
    std::size_t maxStates = 4096;
    // Up to this many open name operations every subset of them is tried
    // (4096); past it, those that lose at most two, those that keep at most
    // two, and every prefix in log order.
    std::size_t everySubsetUpTo = 12;
    bool namesInLogOrder = false;
};

struct CrashPoint {
    std::size_t after = 0;           // operations done before the cut
    std::vector<DiskState> states;   // distinct, the one that keeps everything first
    std::size_t openNames = 0;       // name operations the cut may lose
    std::size_t openData = 0;        // files holding bytes not flushed
    std::uint64_t built = 0;         // combinations built, before dropping repeats
    std::uint64_t subsetsLeft = 0;   // subsets of open names not tried (saturates)
    std::uint64_t cutOff = 0;        // combinations of the subsets tried not built, past maxStates
};

// The cuts tried in a file of size bytes whose unflushed bytes are cut:
// every 512-byte boundary below size for files up to 4 KiB (8 blocks); for
// larger ones 0, 512, the middle boundary and the last one below size. A
// cut at 0 is the bytes flushed before, as when all are lost.
std::vector<std::uint64_t> cutPoints(std::uint64_t size);

class CrashStates {
public:
    // Throws std::runtime_error naming an operation whose path lies outside
    // before's roots, or a write to a file not created through the log.
    CrashStates(DiskState before, FileLog log, CrashModel model, CrashBounds bounds = {});

    // Crash points run from 0 (nothing done) to log().size() (all done).
    std::size_t crashPoints() const { return log_.size() + 1; }
    CrashPoint at(std::size_t after) const;

    // The state with every operation of the first after kept whole.
    DiskState everythingKept(std::size_t after) const;
    // Throws std::runtime_error naming the first path where the run's folders
    // (read after it) differ from the whole log replayed: something wrote
    // them without going through the seam.
    void requireReplayMatches(const DiskState& afterRun) const;

    const FileLog& log() const { return log_; }

private:
    DiskState before_;
    FileLog log_;
    CrashModel model_;
    CrashBounds bounds_;
};

}  // namespace tht::test
