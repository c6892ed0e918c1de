// The system's durable file operations on POSIX systems.
//
// Each name is used relative to its open folder, so that a name works
// wherever its folder's path works: a temporary name longer than the file it
// replaces still fits beside it, even near PATH_MAX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/durable_files.h"
#include "platform/error.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/unique_fd.h"

namespace tht {
namespace {

[[noreturn]] void fail(const fs::path& p, int error) {
    throw Error(FileError::Unwritable, {.file = displayPath(p), .cause = openErrorCause(error)});
}

// A path as its folder, opened, and its last name.
struct InFolder {
    UniqueFd folder;
    std::string name;
};

InFolder inFolder(const fs::path& p) {
    InFolder at;
    at.name = p.filename().string();
    if (at.name.empty() || at.name == "." || at.name == "..") fail(p, EISDIR);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    // O_PATH: a folder we may enter and write but not list is still one to write in.
    at.folder.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at.folder) fail(p, errno);
    return at;
}

// Where the file system has no such thing as a flush.
bool noFlushHere(int error) { return error == EINVAL || error == EROFS || error == ENOTSUP; }

class SystemFiles final : public DurableFiles {
public:
    NativeFile create(const fs::path& p) override {
        const InFolder at = inFolder(p);
        const int fd = ::openat(at.folder.get(), at.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno == EEXIST) return kNoFile;
        fail(p, errno);
    }

    void write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) override {
        // In pieces: Linux copies a write of hundreds of megabytes into its
        // cache several times slower than the same bytes a megabyte at a time.
        constexpr std::size_t kPiece = std::size_t{1} << 20;
        while (!bytes.empty()) {
            const ssize_t k = ::pwrite(static_cast<int>(file), bytes.data(), std::min(bytes.size(), kPiece),
                                       static_cast<off_t>(offset));
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) fail(p, errno);
            if (k == 0) fail(p, ENOSPC);
            bytes.remove_prefix(static_cast<std::size_t>(k));
            offset += static_cast<std::uint64_t>(k);
        }
    }

    void flush(NativeFile file, const fs::path& p) override {
        if (::fsync(static_cast<int>(file)) != 0 && !noFlushHere(errno)) fail(p, errno);
    }

    void close(NativeFile file, const fs::path& p) override {
        if (::close(static_cast<int>(file)) != 0 && errno != EINTR) fail(p, errno);
    }

    void rename(const fs::path& from, const fs::path& to, bool) override {
        const InFolder source = inFolder(from);
        const InFolder target = inFolder(to);
        if (::renameat(source.folder.get(), source.name.c_str(), target.folder.get(), target.name.c_str()) != 0)
            fail(to, errno);
    }

    bool link(const fs::path& existing, const fs::path& second) override {
        const InFolder source = inFolder(existing);
        const InFolder target = inFolder(second);
        if (::linkat(source.folder.get(), source.name.c_str(), target.folder.get(), target.name.c_str(), 0) == 0)
            return true;
        // FAT and exFAT have no second names.
        if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK) return false;
        fail(second, errno);
    }

    void remove(const fs::path& p) override {
        const InFolder at = inFolder(p);
        if (::unlinkat(at.folder.get(), at.name.c_str(), 0) == 0 || errno == ENOENT) return;
        if (errno == EISDIR || errno == EPERM) {
            if (::unlinkat(at.folder.get(), at.name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return;
            if (errno == ENOTDIR) errno = EPERM;
        }
        fail(p, errno);
    }

    void makeFolder(const fs::path& p) override {
        const InFolder at = inFolder(p);
        if (::mkdirat(at.folder.get(), at.name.c_str(), 0777) == 0) return;
        const int err = errno;
        struct stat st {};
        if (err == EEXIST && ::fstatat(at.folder.get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            return;
        fail(p, err);
    }

    void flushFolder(const fs::path& folder) override {
        const UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A folder we may not list cannot be opened to be flushed: its names
        // are as safe as the system makes them on its own.
        if (!fd) return;
        if (::fsync(fd.get()) != 0 && !noFlushHere(errno)) fail(folder, errno);
    }
};

}  // namespace

DurableFiles& systemDurableFiles() {
    static SystemFiles files;
    return files;
}

}  // namespace tht
