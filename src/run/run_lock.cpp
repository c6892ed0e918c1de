#include "run/run_lock.h"

#include "base/messages.h"
#include "platform/locked_file.h"
#include "platform/temporary_files.h"
#include "run/run_context.h"

namespace tht {

std::string describe(RunError kind, const ErrorContext& c) {
    switch (kind) {
    case RunError::FolderBusy: return msg::folderBusy(c.file);
    case RunError::NothingKept: return msg::nothingKept(c.file);
    case RunError::KeptSetUnknown: return msg::keptSetUnknown(c.value, c.file);
    }
    return msg::internalError(c.cause);
}

void noteRecovery(const RunContext& ctx, Recovery recovered, std::vector<TableReport>& reports) {
    noteRecovery(ctx.htemp, recovered, reports);
}

void noteRecovery(const std::filesystem::path& folder, Recovery recovered, std::vector<TableReport>& reports) {
    if (recovered == Recovery::None) return;
    TableReport& r = reports.emplace_back(TableReport{.table = displayPath(folder), .warningsOnly = true});
    // A commit finished is the earlier run's work done: information only. One
    // undone lost that run's work: the user should know.
    if (recovered == Recovery::Finished) r.notes.emplace_back(msg::note::kCommitFinished);
    else r.warnings.push_back(msg::warn::commitUndone());
}

namespace {

// The folder's lock file held as asked; nothing when another run holds it so
// that it cannot be had at once.
std::optional<LockedFile> lockFolder(const std::filesystem::path& folder, LockedFile::Mode mode) {
    return LockedFile::open(folder / std::string(kRunLockFile), mode, LockedFile::IfMissing::Create);
}

// What only a run holding the folder alone may do, before anything else
// there: finish or undo a commit left unfinished, then remove the
// temporaries that runs which died left behind (the files a journal names
// look like them: the journal goes first).
Recovery putRight(const std::filesystem::path& folder) {
    const Recovery recovered = recoverInterruptedCommit(folder);
    removeStaleTemporaries(folder);
    return recovered;
}

}  // namespace

RunLock RunLock::take(const std::filesystem::path& folder, Use use) {
    if (!folderExists(folder)) return RunLock(std::nullopt);
    if (use == Use::Alone) {
        // A folder where no lock file can be made (read-only, on a CD) is one
        // no run can write to: the error says so.
        std::optional<LockedFile> lock = lockFolder(folder, LockedFile::Mode::Exclusive);
        if (!lock) throw Error(RunError::FolderBusy, {.file = displayPath(folder)});
        RunLock taken(std::move(lock));
        taken.recovered_ = putRight(folder);
        return taken;
    }
    if (use == Use::Look) {
        std::optional<LockedFile> lock;
        try {
            lock = lockFolder(folder, LockedFile::Mode::Shared);
        } catch (const Error&) {
            return RunLock(std::nullopt);  // a folder we may not write: read as it is
        }
        return RunLock(std::move(lock));  // none when another run holds the folder alone
    }
    // A run that shares the folder looks for an unfinished commit only while
    // it holds the lock: an export killed between a look and the lock would
    // leave a half-changed set unseen. What needs the folder alone is done
    // when no other run holds it, taken alone for a moment and let go.
    Recovery recovered = Recovery::None;
    for (;;) {
        std::optional<LockedFile> alone;
        try {
            alone = lockFolder(folder, LockedFile::Mode::Exclusive);
        } catch (const Error&) {
            // No lock file can be made here (read-only, on a CD): the shared
            // lock below cannot be had either, and the import reads the folder as it is.
        }
        const bool wasAlone = alone.has_value();
        if (alone) {
            if (const Recovery r = putRight(folder); r != Recovery::None) recovered = r;
            alone.reset();
        }
        std::optional<LockedFile> lock;
        try {
            lock = lockFolder(folder, LockedFile::Mode::Shared);
        } catch (const Error&) {
            return RunLock(std::nullopt);
        }
        if (!lock) throw Error(RunError::FolderBusy, {.file = displayPath(folder)});
        if (!hasCommitJournal(folder)) {
            RunLock shared(std::move(lock));
            shared.recovered_ = recovered;
            return shared;
        }
        // A commit left unfinished since we held it alone, or one that others
        // sharing the folder kept us from dealing with: it needs the folder alone.
        if (!wasAlone) throw Error(RunError::FolderBusy, {.file = displayPath(folder)});
    }
}

}  // namespace tht
