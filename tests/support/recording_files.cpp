/*
 * Wraps another DurableFiles. Each method builds a FileOp with normalized paths and hands it to
 * pass, which runs the inner call under the mutex and then appends the op with its outcome. The
 * log therefore holds every call in the order they ran, including calls that threw.
 */
#include "support/recording_files.h"

#include <type_traits>

namespace tht::test {

namespace {

FileOp op(FileOpKind kind, const fs::path& path, const fs::path& target = {}) {
    FileOp o;
    o.kind = kind;
    // Normalized so that one file reached by differently spelled paths logs as one path; the tests
    // compare against lexically_normal paths.
    o.path = path.lexically_normal();
    if (!target.empty()) o.target = target.lexically_normal();
    return o;
}

FileOp fileOp(FileOpKind kind, NativeFile file, const fs::path& path) {
    FileOp o = op(kind, path);
    o.file = file;
    return o;
}

}  // namespace

template <class Call>
auto RecordingFiles::pass(FileOp o, std::string_view bytes, Call call) {
    std::lock_guard<std::mutex> held(lock_);
    try {
        // The branch is chosen at compile time from what call returns. A call that returns a value
        // has it returned only after its op is in the log.
        if constexpr (std::is_void_v<decltype(call(o))>) {
            call(o);
            log_.add(std::move(o), bytes);
        } else {
            auto result = call(o);
            log_.add(std::move(o), bytes);
            return result;
        }
    } catch (...) {
        o.result = FileOpResult::failed;
        log_.add(std::move(o), bytes);
        throw;
    }
}

NativeFile RecordingFiles::create(const fs::path& p) {
    return pass(op(FileOpKind::create, p), {}, [&](FileOp& o) {
        // The lambda gets the op by reference, so the handle is in o.file before pass logs it.
        o.file = inner_.create(p);
        return o.file;
    });
}

void RecordingFiles::write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) {
    FileOp o = fileOp(FileOpKind::write, file, p);
    o.offset = offset;
    pass(std::move(o), bytes, [&](FileOp&) { inner_.write(file, p, offset, bytes); });
}

void RecordingFiles::flush(NativeFile file, const fs::path& p) {
    pass(fileOp(FileOpKind::flush, file, p), {}, [&](FileOp&) { inner_.flush(file, p); });
}

void RecordingFiles::close(NativeFile file, const fs::path& p) {
    pass(fileOp(FileOpKind::close, file, p), {}, [&](FileOp&) { inner_.close(file, p); });
}

void RecordingFiles::rename(const fs::path& from, const fs::path& to, bool writeThrough) {
    FileOp o = op(FileOpKind::rename, from, to);
    o.writeThrough = writeThrough;
    pass(std::move(o), {}, [&](FileOp&) { inner_.rename(from, to, writeThrough); });
}

bool RecordingFiles::link(const fs::path& existing, const fs::path& second) {
    return pass(op(FileOpKind::link, existing, second), {}, [&](FileOp& o) {
        bool made = inner_.link(existing, second);
        // A false from link is not an exception, so the lambda marks the op declined itself before
        // pass logs it.
        if (!made) o.result = FileOpResult::declined;
        return made;
    });
}

void RecordingFiles::remove(const fs::path& p) {
    pass(op(FileOpKind::remove, p), {}, [&](FileOp&) { inner_.remove(p); });
}

void RecordingFiles::makeFolder(const fs::path& p) {
    pass(op(FileOpKind::makeFolder, p), {}, [&](FileOp&) { inner_.makeFolder(p); });
}

void RecordingFiles::flushFolder(const fs::path& folder) {
    pass(op(FileOpKind::flushFolder, folder), {}, [&](FileOp&) { inner_.flushFolder(folder); });
}

// The copy is made under the lock, so other threads can keep recording while the caller reads it.
FileLog RecordingFiles::log() const {
    std::lock_guard<std::mutex> held(lock_);
    return log_;
}

}  // namespace tht::test
