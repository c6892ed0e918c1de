// Replacing a file whole: AtomicFile and PreparedFile on POSIX systems.
//
// Every name is checked relative to the open folder of the target, and the
// durable operations name files by their folder too, so the temporary name,
// however it compares with the target's, works wherever the target's path
// works, even near PATH_MAX.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <random>
#include <utility>

#include "platform/error.h"
#include "platform/atomic_file.h"
#include "platform/durable_files.h"
#include "platform/files.h"
#include "platform/posix/regular_file.h"
#include "platform/posix/signal_cleanup.h"
#include "platform/temporary_files.h"
#include "platform/posix/unique_fd.h"

namespace tht {

// What AtomicFile and PreparedFile hold between them.
struct Replacement {
    UniqueFd folder;             // the folder of the file replaced
    fs::path folderPath;
    std::string finalName;       // the file's name in it
    std::string tempName;
    NativeFile file = kNoFile;   // the temporary file while it is written
    std::uint64_t written = 0;   // where the next write goes
    RegisteredTemporary registered;

    fs::path tempPath() const { return folderPath / tempName; }
    fs::path finalPath() const { return folderPath / finalName; }

    // Removes the temporary file; the target stays as it was.
    void discard() noexcept {
        try {
            if (file != kNoFile) durableFiles().close(std::exchange(file, kNoFile), tempPath());
        } catch (const Error&) {
        }
        try {
            if (!tempName.empty()) durableFiles().remove(tempPath());
        } catch (const Error&) {
        }
        registered.release();
        tempName.clear();
    }
    ~Replacement() { discard(); }
};

namespace {

constexpr int kMaxLinks = 40;

[[noreturn]] void fail(const std::string& name, int error) {
    throw Error(FileError::Unwritable, {.file = name, .cause = openErrorCause(error)});
}

// An error of the durable operations on the temporary file, told as the
// file it is to replace: the temporary name means nothing to the user.
[[noreturn]] void failAs(const std::string& name, const Error& e) {
    throw Error(FileError::Unwritable, {.file = name, .cause = e.context().cause});
}

// The file a write to p must replace: p itself, or the end of its chain of
// symbolic links, which may not exist yet.
fs::path followLinks(const fs::path& p, const std::string& name) {
    fs::path current = p;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buf, sizeof buf);
        if (n < 0) fail(name, errno);
        if (static_cast<std::size_t>(n) == sizeof buf) fail(name, ENAMETOOLONG);
        const fs::path next(std::string(buf, static_cast<std::size_t>(n)));
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    fail(name, ELOOP);
}

// Opens the folder and checks what is at the final name now: nothing, or a
// regular file we may write. Returns the state of the existing file.
std::optional<struct stat> openTarget(Replacement& r, const fs::path& real, const std::string& name, AtomicFile::AtName atName) {
    r.finalName = real.filename().string();
    if (r.finalName.empty() || r.finalName == "." || r.finalName == "..") fail(name, EISDIR);
    const fs::path folder = real.has_parent_path() ? real.parent_path() : fs::path(".");
    r.folderPath = folder;
    r.folder.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!r.folder && errno == EACCES) {  // a folder we may enter and write but not list
        r.folder.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!r.folder) fail(name, errno);

    struct stat st {};
    if (::fstatat(r.folder.get(), r.finalName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        fail(name, errno);
    }
    // A link where a file of our own belongs is replaced as a name: what it
    // points to, wherever that is, is never written.
    if (S_ISLNK(st.st_mode) && atName == AtomicFile::AtName::ReplaceLink) return std::nullopt;
    if (S_ISDIR(st.st_mode)) fail(name, EISDIR);
    if (!S_ISREG(st.st_mode)) fail(name, kNotRegularFile);
    // A rename would replace a file its owner made read-only: refuse it, as a
    // read-only table is refused. The mode says so even to root, whom the
    // access check lets write anything.
    if (::faccessat(r.folder.get(), r.finalName.c_str(), W_OK, AT_EACCESS) != 0) fail(name, errno);
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) fail(name, EACCES);
    return st;
}

void createTemporary(Replacement& r, const std::string& name) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = temporaryName(static_cast<std::uint32_t>(rd()));
        // Registered before it exists: a signal that comes while the file is
        // being created, or just after, still finds it.
        RegisteredTemporary registered(r.folder.get(), temp.c_str());
        try {
            r.file = durableFiles().create(r.folderPath / temp);
        } catch (const Error& e) {
            failAs(name, e);
        }
        if (r.file != kNoFile) {
            r.tempName = std::move(temp);
            r.registered = std::move(registered);
            return;
        }
    }
    fail(name, EEXIST);
}

// The new file takes the old one's owner where we may give it, and its mode.
// A file system that keeps neither (FAT) refuses them: nothing to keep there.
void keepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    (void)::fchmod(fd, old.st_mode & 07777);
}

// The whole content of an open file, for a reader that must see a new file
// before it takes its name.
ByteBuffer readWhole(int fd, const std::string& name) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Error(FileError::Unreadable, {.file = name, .cause = openErrorCause(errno)});
    ByteBuffer bytes;
    try {
        bytes.grow(static_cast<std::size_t>(st.st_size));  // not cleared: the reads fill it
    } catch (const std::bad_alloc&) {
        throw Error(FileError::Unreadable, {.file = name, .cause = describeSystemError(ENOMEM)});
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t k = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) throw Error(FileError::Unreadable, {.file = name, .cause = openErrorCause(k < 0 ? errno : EIO)});
        done += static_cast<std::size_t>(k);
    }
    return bytes;
}

}  // namespace

AtomicFile::AtomicFile(fs::path target, AtName atName)
    : target_(std::move(target)), name_(displayPath(target_)), state_(std::make_unique<Replacement>()) {
    const fs::path real = atName == AtName::FollowLink ? followLinks(target_, name_) : target_;
    const std::optional<struct stat> existing = openTarget(*state_, real, name_, atName);
    createTemporary(*state_, name_);
    if (existing) keepOwnerAndMode(static_cast<int>(state_->file), *existing);
}

AtomicFile::~AtomicFile() = default;

void AtomicFile::write(std::string_view bytes) {
    writeAt(state_->written, bytes);
}

void AtomicFile::writeAt(std::uint64_t offset, std::string_view bytes) {
    Replacement& r = *state_;
    try {
        durableFiles().write(r.file, r.tempPath(), offset, bytes);
    } catch (const Error& e) {
        failAs(name_, e);
    }
    r.written = std::max<std::uint64_t>(r.written, offset + bytes.size());
}

ByteBuffer AtomicFile::readBack() const { return readWhole(static_cast<int>(state_->file), name_); }

PreparedFile AtomicFile::prepare() && {
    Replacement& r = *state_;
    try {
        // The content reaches the disk before the name does.
        durableFiles().flush(r.file, r.tempPath());
        durableFiles().close(std::exchange(r.file, kNoFile), r.tempPath());
    } catch (const Error& e) {
        failAs(name_, e);
    }
    return PreparedFile(target_, name_, std::move(state_));
}

void AtomicFile::commit() { std::move(*this).prepare().commit(); }

PreparedFile::PreparedFile(fs::path target, std::string name, std::unique_ptr<Replacement> state) noexcept
    : target_(std::move(target)), name_(std::move(name)), state_(std::move(state)) {}

PreparedFile::PreparedFile(PreparedFile&& other) noexcept = default;
PreparedFile& PreparedFile::operator=(PreparedFile&& other) noexcept = default;
PreparedFile::~PreparedFile() = default;

ByteBuffer PreparedFile::readBack() const {
    const UniqueFd in(::openat(state_->folder.get(), state_->tempName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in) throw Error(FileError::Unreadable, {.file = name_, .cause = openErrorCause(errno)});
    return readWhole(in.get(), name_);
}

void PreparedFile::commit() {
    if (!state_) return;  // moved from: the file it held is another object's now
    Replacement& r = *state_;
    try {
        durableFiles().rename(r.tempPath(), r.finalPath(), true);
    } catch (const Error& e) {
        r.discard();
        failAs(name_, e);
    }
    r.registered.release();
    r.tempName.clear();
    try {
        durableFiles().flushFolder(r.folderPath);
    } catch (const Error& e) {
        throw Error(FileError::ReplacedNotDurable, {.file = displayPath(r.folderPath), .cause = e.context().cause});
    }
}

fs::path PreparedFile::temporaryPath() const { return state_->tempPath(); }
fs::path PreparedFile::finalPath() const { return state_->finalPath(); }

void PreparedFile::handOver() noexcept {
    state_->registered.release();
    state_->tempName.clear();
}

}  // namespace tht
