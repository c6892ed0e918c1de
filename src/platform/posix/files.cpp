/*
 * Tells whether a path names a file, a folder or anything at all, lists a folder, and reads a
 * regular file forward. fileExists and folderExists follow symbolic links and treat any stat
 * failure as absence. entryPresent looks at the link itself and throws on failures other than a
 * missing entry. InputFile opens through openRegularFile, owns the descriptor until destruction,
 * and counts the bytes left, so reads never go past the size the file had when opened.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/posix/regular_file.h"

namespace tht {

// Anything stat reaches that is not a folder counts, a device or fifo included, while a dangling
// link gives false.
bool fileExists(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool folderExists(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool entryPresent(const fs::path& p) {
    struct stat st {};
    // lstat does not follow a link, so a dangling symbolic link counts as present.
    if (::lstat(p.c_str(), &st) == 0) return true;
    // ENOTDIR means a component of the path is no folder, so nothing can be there.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw Error(FileError::Unreadable, {.file = displayPath(p), .cause = describeSystemError(errno)});
}

std::vector<fs::path> folderEntries(const fs::path& folder) {
    auto fail = [&](int error) {
        throw Error(FileError::FolderUnreadable, {.file = displayPath(folder), .cause = describeSystemError(error)});
    };
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) {
        // A missing folder lists as empty rather than failing.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        fail(errno);
    }
    std::vector<fs::path> entries;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared first, tells
        // them apart.
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (!entry) {
            // A listing cut short (a share that dropped) must not read as a folder without the rest.
            if (errno != 0) fail(errno);
            return entries;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") entries.push_back(folder / name);
    }
}

// Any failure, a missing file included, is ignored.
void removeFileQuietly(const fs::path& p) noexcept { ::unlink(p.c_str()); }

InputFile::InputFile(const fs::path& p) : name_(displayPath(p)) {
    OpenedFile f = openRegularFile(p.c_str(), O_RDONLY);
    if (f.error != 0) throw Error(FileError::Unreadable, {.file = name_, .cause = openErrorCause(f.error)});
    fd_ = f.fd.release();
    // If the size at open is 10, read(buf, 64) returns at most 10 bytes, and then 0, even if the
    // file grows.
    size_ = left_ = static_cast<std::uint64_t>(f.st.st_size);
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::read(char* buf, std::size_t n) {
    if (n > left_) n = static_cast<std::size_t>(left_);
    if (n == 0) return 0;
    for (;;) {
        ssize_t k = ::read(fd_, buf, n);
        if (k >= 0) {
            left_ -= static_cast<std::uint64_t>(k);
            return static_cast<std::size_t>(k);
        }
        // A read cut short by a signal (EINTR) is retried with the same count.
        if (errno != EINTR)
            throw Error(FileError::Unreadable, {.file = name_, .cause = describeSystemError(errno)});
    }
}

}  // namespace tht
