#pragma once
// A double of the durable operations that passes each on to the system's and
// fails one of them, chosen by its place among all the operations of a run
// (the place a RecordingFiles gives it in its log), with a chosen cause: a
// full disk, a failing disk, another program holding a file, a folder we may
// not write. Each cause is the system's own error code, so the message a run
// gives is the one a user would read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/durable_files.h"
#include "support/file_log.h"

namespace tht::test {

enum class Fault {
    CreateRefused,     // a new file cannot be made: no room left for it
    DiskFullAtOnce,    // the disk is full from the write's first byte on
    DiskFullMidway,    // half the write fits, then the disk is full
    ShortWrite,        // a write puts half its bytes down, then the disk fails
    FlushFails,        // a file's flush fails (the disk fails)
    CloseFails,        // a file's close reports a failed write-back
    RenameHeld,        // a rename refused: another program holds the file
    RenameDenied,      // a rename refused: access denied
    LinkRefused,       // a second name refused
    RemoveHeld,        // a removal refused: another program holds the file
    RemoveDenied,      // a removal refused: access denied
    FolderRefused,     // a folder cannot be made
    FolderFlushFails,  // a folder's flush fails
};

// The faults that an operation of kind can meet.
const std::vector<Fault>& faultsOf(FileOpKind kind);
// The cause a run's message gives for the fault, as the system words it.
std::string causeOf(Fault fault);
// For messages: "a rename refused (held by another program)".
const char* faultName(Fault fault);

class FailingFiles final : public DurableFiles {
public:
    // Fails the operation at index (the first is 0) with fault, which must
    // be one of faultsOf its kind. A full disk stays full: every write after
    // it fails too.
    FailingFiles(std::size_t index, Fault fault) : index_(index), fault_(fault) {}

    NativeFile create(const std::filesystem::path& p) override;
    void write(NativeFile file, const std::filesystem::path& p, std::uint64_t offset, std::string_view bytes) override;
    void flush(NativeFile file, const std::filesystem::path& p) override;
    void close(NativeFile file, const std::filesystem::path& p) override;
    void rename(const std::filesystem::path& from, const std::filesystem::path& to, bool writeThrough) override;
    bool link(const std::filesystem::path& existing, const std::filesystem::path& second) override;
    void remove(const std::filesystem::path& p) override;
    void makeFolder(const std::filesystem::path& p) override;
    void flushFolder(const std::filesystem::path& folder) override;

    // The operation that failed, once one has: its kind and the path the
    // error names.
    const std::optional<FileOpKind>& failedKind() const { return failedKind_; }
    const std::optional<std::filesystem::path>& failed() const { return failed_; }
    // The paths of every operation failed: a full disk fails every write after the first.
    const std::vector<std::filesystem::path>& allFailed() const { return allFailed_; }

private:
    // True when this operation, of kind, is the one to fail; counts it.
    bool due(FileOpKind kind);
    [[noreturn]] void fail(FileOpKind kind, const std::filesystem::path& p);

    std::size_t index_;
    Fault fault_;
    std::size_t seen_ = 0;
    bool diskFull_ = false;
    std::optional<FileOpKind> failedKind_;
    std::optional<std::filesystem::path> failed_;
    std::vector<std::filesystem::path> allFailed_;
};

}  // namespace tht::test
