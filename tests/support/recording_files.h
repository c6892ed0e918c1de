#pragma once
// A DurableFiles that passes each operation on to another and keeps a log of
// it, with its outcome, for the crash model (crash_states.h). In a run the
// other is systemDurableFiles(); put it in place with DurableFilesInPlace.
#include <mutex>

#include "platform/durable_files.h"
#include "support/file_log.h"

namespace tht::test {

class RecordingFiles final : public DurableFiles {
public:
    explicit RecordingFiles(DurableFiles& inner) : inner_(inner) {}

    NativeFile create(const fs::path& p) override;
    void write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) override;
    void flush(NativeFile file, const fs::path& p) override;
    void close(NativeFile file, const fs::path& p) override;
    void rename(const fs::path& from, const fs::path& to, bool writeThrough) override;
    bool link(const fs::path& existing, const fs::path& second) override;
    void remove(const fs::path& p) override;
    void makeFolder(const fs::path& p) override;
    void flushFolder(const fs::path& folder) override;

    // A copy of the log so far.
    FileLog log() const;

private:
    // Runs call under the lock, so that the log's order is the order the
    // operations took effect in; logs op with its outcome and passes on what
    // call threw.
    template <class Call>
    auto pass(FileOp op, std::string_view bytes, Call call);

    DurableFiles& inner_;
    mutable std::mutex lock_;
    FileLog log_;
};

}  // namespace tht::test
