#pragma once
// A DurableFiles over the standard library's files, with no flushes: what
// the test support's own tests record, where a run would use the system's.
#include <map>

#include "platform/durable_files.h"

namespace tht::test {

class PlainFiles final : public DurableFiles {
public:
    // Without links, link declines as on FAT.
    explicit PlainFiles(bool links = true) : links_(links) {}

    NativeFile create(const fs::path& p) override;
    void write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) override;
    void flush(NativeFile, const fs::path&) override {}
    void close(NativeFile file, const fs::path& p) override;
    void rename(const fs::path& from, const fs::path& to, bool writeThrough) override;
    bool link(const fs::path& existing, const fs::path& second) override;
    void remove(const fs::path& p) override;
    void makeFolder(const fs::path& p) override;
    void flushFolder(const fs::path&) override {}

private:
    const fs::path& pathOf(NativeFile file, const fs::path& p) const;

    bool links_;
    NativeFile next_ = 100;
    std::map<NativeFile, fs::path> open_;
};

}  // namespace tht::test
