/*
 * Keeps a run's operations in call order and copies every write's bytes onto the end of one shared
 * string. Each FileOp holds only the offset and length of its slice, which bytes() cuts back out,
 * and describe() builds one line from kindName and the op's fields.
 */
#include "support/file_log.h"

namespace tht::test {

// bytesAt is taken from the store's size before the append. Two writes of 6 and 5 bytes land at 0
// and 6. An op with no bytes gets an empty slice.
void FileLog::add(FileOp op, std::string_view bytes) {
    op.bytesAt = bytes_.size();
    op.bytesSize = bytes.size();
    bytes_.append(bytes);
    ops_.push_back(std::move(op));
}

std::string_view FileLog::bytes(const FileOp& op) const {
    return std::string_view(bytes_).substr(op.bytesAt, op.bytesSize);
}

const char* kindName(FileOpKind kind) {
    switch (kind) {
    case FileOpKind::create: return "create";
    case FileOpKind::write: return "write";
    case FileOpKind::flush: return "flush";
    case FileOpKind::close: return "close";
    case FileOpKind::rename: return "rename";
    case FileOpKind::link: return "link";
    case FileOpKind::remove: return "remove";
    case FileOpKind::makeFolder: return "makeFolder";
    case FileOpKind::flushFolder: return "flushFolder";
    }
    return "?";
}

std::string FileLog::describe(std::size_t index) const {
    const FileOp& op = ops_.at(index);
    std::string line = std::to_string(index);
    line.append(" ").append(kindName(op.kind)).append(" ").append(op.path.generic_string());
    if (op.kind == FileOpKind::rename || op.kind == FileOpKind::link) line.append(" -> ").append(op.target.generic_string());
    if (op.kind == FileOpKind::write) {
        line.append(" ").append(std::to_string(op.bytesSize)).append(" bytes at ").append(std::to_string(op.offset));
    }
    if (op.writeThrough) line.append(" (write-through)");
    if (op.result == FileOpResult::failed) line.append(" failed");
    if (op.result == FileOpResult::declined) line.append(" declined");
    return line;
}

}  // namespace tht::test
