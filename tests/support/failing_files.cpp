#include "support/failing_files.h"

#include <algorithm>
#include <cerrno>

#include "platform/error.h"

namespace tht::test {

namespace fs = std::filesystem;

namespace {

DurableFiles& sys() { return systemDurableFiles(); }

bool under(const fs::path& folder, const fs::path& p) {
    if (folder.empty()) return true;
    const fs::path relative = fs::weakly_canonical(p).lexically_relative(fs::weakly_canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

FailingFiles::FailingFiles(Fault fault, int nth, fs::path folder, std::uint64_t bytes)
    : fault_(fault), left_(nth), folder_(std::move(folder)), bytesLeft_(bytes) {}

bool FailingFiles::due(Fault kind, const fs::path& p) {
    if (failed_ || kind != fault_ || !under(folder_, p)) return false;
    return --left_ == 0;
}

void FailingFiles::fail(const fs::path& p, int error) {
    failed_ = p;
    throw Error(FileError::Unwritable, {.file = displayPath(p), .cause = describeSystemError(error)});
}

NativeFile FailingFiles::create(const fs::path& p) { return sys().create(p); }

void FailingFiles::write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) {
    if (fault_ == Fault::DiskFull && !failed_ && under(folder_, p)) {
        const std::size_t fits = static_cast<std::size_t>(std::min<std::uint64_t>(bytesLeft_, bytes.size()));
        sys().write(file, p, offset, bytes.substr(0, fits));
        bytesLeft_ -= fits;
        if (fits < bytes.size()) fail(p, ENOSPC);
        return;
    }
    if (due(Fault::ShortWrite, p)) {
        sys().write(file, p, offset, bytes.substr(0, bytes.size() / 2));
        fail(p, EIO);
    }
    sys().write(file, p, offset, bytes);
}

void FailingFiles::flush(NativeFile file, const fs::path& p) {
    if (due(Fault::FlushFails, p)) fail(p, EIO);
    sys().flush(file, p);
}

void FailingFiles::close(NativeFile file, const fs::path& p) { sys().close(file, p); }

void FailingFiles::rename(const fs::path& from, const fs::path& to, bool writeThrough) {
    if (due(Fault::RenameRefused, to)) fail(to, EACCES);
    sys().rename(from, to, writeThrough);
}

bool FailingFiles::link(const fs::path& existing, const fs::path& second) { return sys().link(existing, second); }

void FailingFiles::remove(const fs::path& p) {
    if (due(Fault::RemoveRefused, p)) fail(p, EACCES);
    sys().remove(p);
}

void FailingFiles::makeFolder(const fs::path& p) { sys().makeFolder(p); }

void FailingFiles::flushFolder(const fs::path& folder) {
    if (due(Fault::FolderFlushFails, folder / ".")) fail(folder, EIO);
    sys().flushFolder(folder);
}

}  // namespace tht::test
