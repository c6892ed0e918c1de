#pragma once
// A double of the durable operations that passes each on to the system's and
// fails one chosen operation with a chosen cause, as a full disk, a failing
// disk or another program holding a file would: the first of its kind whose
// path is under a chosen folder, or the nth.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/durable_files.h"

namespace tht::test {

enum class Fault {
    DiskFull,          // writes stop after a number of bytes, with no space left
    ShortWrite,        // a write puts half its bytes down, then fails
    FlushFails,        // a file's flush fails
    RenameRefused,     // a rename is refused, as over a file another program holds
    RemoveRefused,     // a removal is refused
    FolderFlushFails,  // a folder's flush fails
};

class FailingFiles final : public DurableFiles {
public:
    // Fails the nth operation of the fault's kind (the first is 1) whose path
    // is under folder (any path when empty). For DiskFull, bytes is how many
    // may still be written there.
    FailingFiles(Fault fault, int nth, std::filesystem::path folder = {}, std::uint64_t bytes = 0);

    NativeFile create(const std::filesystem::path& p) override;
    void write(NativeFile file, const std::filesystem::path& p, std::uint64_t offset, std::string_view bytes) override;
    void flush(NativeFile file, const std::filesystem::path& p) override;
    void close(NativeFile file, const std::filesystem::path& p) override;
    void rename(const std::filesystem::path& from, const std::filesystem::path& to, bool writeThrough) override;
    bool link(const std::filesystem::path& existing, const std::filesystem::path& second) override;
    void remove(const std::filesystem::path& p) override;
    void makeFolder(const std::filesystem::path& p) override;
    void flushFolder(const std::filesystem::path& folder) override;

    // The path of the operation that failed, once one has.
    const std::optional<std::filesystem::path>& failed() const { return failed_; }

private:
    // True when this operation of kind on p is the one to fail.
    bool due(Fault kind, const std::filesystem::path& p);
    [[noreturn]] void fail(const std::filesystem::path& p, int error);

    Fault fault_;
    int left_;
    std::filesystem::path folder_;
    std::uint64_t bytesLeft_;
    std::optional<std::filesystem::path> failed_;
};

}  // namespace tht::test
