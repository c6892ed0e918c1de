#pragma once
// What a run asked of its durable files, in the order it asked: the record a
// RecordingFiles keeps and the crash model replays.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tht::test {

enum class FileOpKind { create, write, flush, close, rename, link, remove, makeFolder, flushFolder };

enum class FileOpResult {
    done,
    failed,    // threw: the model takes it as having changed nothing
    declined,  // a link the file system cannot make: nothing done
};

struct FileOp {
    FileOpKind kind = FileOpKind::create;
    std::filesystem::path path;    // the file or folder; a rename's or link's source
    std::filesystem::path target;  // a rename's new name, a link's second name
    NativeFile file = kNoFile;     // create (the file it returned), write, flush, close
    std::uint64_t offset = 0;      // write
    std::size_t bytesAt = 0;       // write: where its bytes lie in the log's store
    std::size_t bytesSize = 0;
    bool writeThrough = false;     // rename
    FileOpResult result = FileOpResult::done;
};

class FileLog {
public:
    // Keeps op, with bytes (a write's) copied into one store: a run writes
    // tables of megabytes in many pieces, and one allocation per piece would
    // cost more than the bytes.
    void add(FileOp op, std::string_view bytes = {});
    const std::vector<FileOp>& ops() const { return ops_; }
    std::size_t size() const { return ops_.size(); }
    std::string_view bytes(const FileOp& op) const;
    // One line for messages: "3 rename a -> b (write-through) failed".
    std::string describe(std::size_t index) const;

private:
    std::vector<FileOp> ops_;
    std::string bytes_;
};

const char* kindName(FileOpKind kind);

}  // namespace tht::test
