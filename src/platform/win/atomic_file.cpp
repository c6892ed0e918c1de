// Replacing a file whole: AtomicFile and PreparedFile on Windows. The new
// content is written beside the target under a short temporary name, flushed,
// and moved over the target with write-through, so a power cut leaves the old
// file or the new one.
#include <windows.h>

#include <cerrno>
#include <new>
#include <algorithm>
#include <random>
#include <utility>

#include "platform/error.h"
#include "platform/atomic_file.h"
#include "platform/durable_files.h"
#include "platform/files.h"
#include "platform/win/regular_file.h"
#include "platform/win/signal_cleanup.h"
#include "platform/temporary_files.h"
#include "platform/wide_text.h"

namespace tht {

// What AtomicFile and PreparedFile hold between them.
struct Replacement {
    fs::path finalPath;  // the file replaced, past any symbolic link
    fs::path tempPath;
    NativeFile file = kNoFile;  // the temporary file while it is written
    std::uint64_t written = 0;  // where the next write goes
    RegisteredTemporary registered;

    HANDLE handle() const { return reinterpret_cast<HANDLE>(file); }

    // Removes the temporary file; the target stays as it was.
    void discard() noexcept {
        try {
            if (file != kNoFile) durableFiles().close(std::exchange(file, kNoFile), tempPath);
        } catch (const Error&) {
        }
        try {
            if (!tempPath.empty()) durableFiles().remove(tempPath);
        } catch (const Error&) {
        }
        registered.release();
        tempPath.clear();
    }
    ~Replacement() { discard(); }
};

namespace {

constexpr DWORD kChunk = 1u << 30;  // one ReadFile or WriteFile call at most

// The attributes a new file takes from the one it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void fail(const std::string& name, DWORD error) {
    throw Error(FileError::Unwritable, {.file = name, .cause = openErrorCause(error)});
}

// An error of the durable operations on the temporary file, told as the
// file it is to replace: the temporary name means nothing to the user.
[[noreturn]] void failAs(const std::string& name, const Error& e) {
    throw Error(FileError::Unwritable, {.file = name, .cause = e.context().cause});
}

// The file a write to p must replace: p itself, or the file a symbolic link
// at p points to.
fs::path followLink(const fs::path& p, DWORD attributes, const std::string& name) {
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return p;
    OpenedFile f = openRegularFile(p, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (f.error != ERROR_SUCCESS) fail(name, f.error);
    std::wstring real(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(f.file.get(), real.data(), static_cast<DWORD>(real.size()),
                                                    FILE_NAME_NORMALIZED);
        if (n == 0) fail(name, ::GetLastError());
        if (n < real.size()) {
            real.resize(n);
            return fs::path(real);
        }
        real.resize(n);
    }
}

// Checks what is at the final name now: nothing, or a regular file we may
// write. Returns its attributes, or INVALID_FILE_ATTRIBUTES when there is none.
DWORD checkTarget(const fs::path& real, const std::string& name) {
    const fs::path file = real.filename();
    if (file.empty() || file == L"." || file == L"..") fail(name, ERROR_DIRECTORY);
    const DWORD attributes = ::GetFileAttributesW(real.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_NOT_FOUND) return INVALID_FILE_ATTRIBUTES;
        fail(name, err);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) fail(name, ERROR_DIRECTORY);
    // A rename would replace a file its owner made read-only: refuse it, as a
    // read-only table is refused.
    if (attributes & FILE_ATTRIBUTE_READONLY) fail(name, ERROR_ACCESS_DENIED);
    OpenedFile f = openRegularFile(real, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (f.error != ERROR_SUCCESS) fail(name, f.error);
    return attributes;
}

void createTemporary(Replacement& r, DWORD attributes, const std::string& name) {
    const fs::path folder = r.finalPath.has_parent_path() ? r.finalPath.parent_path() : fs::path(".");
    const DWORD kept = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & kKeptAttributes;
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path temp = folder / widen(temporaryName(static_cast<std::uint32_t>(rd())));
        // Registered before it exists: a clean-up that comes while the file is
        // being created, or just after, still finds it.
        RegisteredTemporary registered(temp.wstring());
        try {
            r.file = durableFiles().create(temp);
        } catch (const Error& e) {
            failAs(name, e);
        }
        if (r.file != kNoFile) {
            if (kept != 0) ::SetFileAttributesW(temp.c_str(), kept);
            r.tempPath = std::move(temp);
            r.registered = std::move(registered);
            return;
        }
    }
    fail(name, ERROR_FILE_EXISTS);
}

// The whole content of an open file, read by offsets: its position stays
// where it was, for writes that go on after.
ByteBuffer readWhole(HANDLE file, const std::string& name) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        throw Error(FileError::Unreadable, {.file = name, .cause = describeWindowsError(::GetLastError())});
    ByteBuffer bytes;
    try {
        bytes.grow(static_cast<std::size_t>(size.QuadPart));  // not cleared: the reads fill it
    } catch (const std::bad_alloc&) {
        throw Error(FileError::Unreadable, {.file = name, .cause = describeSystemError(ENOMEM)});
    }
    const LARGE_INTEGER zero{};
    LARGE_INTEGER position{};
    const bool positioned = ::SetFilePointerEx(file, zero, &position, FILE_CURRENT);
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t left = bytes.size() - done;
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(done & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(done) >> 32);
        DWORD got = 0;
        if (!::ReadFile(file, bytes.data() + done, left < kChunk ? static_cast<DWORD>(left) : kChunk, &got, &at))
            throw Error(FileError::Unreadable, {.file = name, .cause = describeWindowsError(::GetLastError())});
        if (got == 0) throw Error(FileError::Unreadable, {.file = name, .cause = describeSystemError(EIO)});
        done += got;
    }
    if (positioned) ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
    return bytes;
}

}  // namespace

AtomicFile::AtomicFile(fs::path target, AtName atName)
    : target_(std::move(target)), name_(displayPath(target_)), state_(std::make_unique<Replacement>()) {
    if (isDeviceName(target_)) fail(name_, kNotRegularFile);
    const DWORD attributes = ::GetFileAttributesW(target_.c_str());
    // A link where a file of our own belongs is replaced as a name.
    const bool linkReplaced = atName == AtName::ReplaceLink && attributes != INVALID_FILE_ATTRIBUTES &&
                              (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    state_->finalPath = linkReplaced ? target_ : followLink(target_, attributes, name_);
    const DWORD existing = linkReplaced ? INVALID_FILE_ATTRIBUTES : checkTarget(state_->finalPath, name_);
    createTemporary(*state_, existing, name_);
}

AtomicFile::~AtomicFile() = default;

void AtomicFile::write(std::string_view bytes) { writeAt(state_->written, bytes); }

void AtomicFile::writeAt(std::uint64_t offset, std::string_view bytes) {
    Replacement& r = *state_;
    try {
        durableFiles().write(r.file, r.tempPath, offset, bytes);
    } catch (const Error& e) {
        failAs(name_, e);
    }
    r.written = std::max<std::uint64_t>(r.written, offset + bytes.size());
}

ByteBuffer AtomicFile::readBack() const { return readWhole(state_->handle(), name_); }

PreparedFile AtomicFile::prepare() && {
    Replacement& r = *state_;
    try {
        // The content reaches the disk before the name does.
        durableFiles().flush(r.file, r.tempPath);
        durableFiles().close(std::exchange(r.file, kNoFile), r.tempPath);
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
    OpenedFile in = openRegularFile(state_->tempPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
    if (in.error != ERROR_SUCCESS)
        throw Error(FileError::Unreadable, {.file = name_, .cause = openErrorCause(in.error)});
    return readWhole(in.file.get(), name_);
}

void PreparedFile::commit() {
    if (!state_) return;  // moved from: the file it held is another object's now
    Replacement& r = *state_;
    // Windows renames over no file that is open without FILE_SHARE_DELETE:
    // the store lets go of its own holds on a table just before this, and
    // another program's brief hold is waited out.
    try {
        const CleanupPause pause;
        durableFiles().rename(r.tempPath, r.finalPath, true);
    } catch (const Error& e) {
        r.discard();
        failAs(name_, e);
    }
    r.registered.release();
    const fs::path folder = r.finalPath.parent_path();
    r.tempPath.clear();
    try {
        durableFiles().flushFolder(folder);
    } catch (const Error& e) {
        throw Error(FileError::ReplacedNotDurable, {.file = displayPath(folder), .cause = e.context().cause});
    }
}

fs::path PreparedFile::temporaryPath() const { return state_->tempPath; }
fs::path PreparedFile::finalPath() const { return state_->finalPath; }

void PreparedFile::handOver() noexcept {
    state_->registered.release();
    state_->tempPath.clear();
}

}  // namespace tht
