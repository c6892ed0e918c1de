// The system's durable file operations on Windows. A rename may be written
// through (MOVEFILE_WRITE_THROUGH), which makes it durable when it returns;
// a folder has no flush of its own, so flushFolder does nothing here but is
// still called where a POSIX system needs it, for the tests' model to see.
#include <windows.h>

#include "platform/durable_files.h"
#include "platform/error.h"
#include "platform/win/regular_file.h"

namespace tht {
namespace {

constexpr DWORD kChunk = 1u << 30;  // one WriteFile call at most

HANDLE handleOf(NativeFile f) { return reinterpret_cast<HANDLE>(f); }

[[noreturn]] void fail(const fs::path& p, DWORD error) {
    throw Error(FileError::Unwritable, {.file = displayPath(p), .cause = openErrorCause(error)});
}

// Where the file system has no second names (FAT, exFAT) or the call is not there.
bool noLinksHere(DWORD error) {
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_CALL_NOT_IMPLEMENTED;
}

class SystemFiles final : public DurableFiles {
public:
    NativeFile create(const fs::path& p) override {
        // CREATE_NEW never opens what is there, a symbolic link included.
        const HANDLE h = ::CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return reinterpret_cast<NativeFile>(h);
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) return kNoFile;
        fail(p, err);
    }

    void write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) override {
        while (!bytes.empty()) {
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
            at.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD done = 0;
            const DWORD want = bytes.size() < kChunk ? static_cast<DWORD>(bytes.size()) : kChunk;
            if (!::WriteFile(handleOf(file), bytes.data(), want, &done, &at)) fail(p, ::GetLastError());
            if (done == 0) fail(p, ERROR_DISK_FULL);
            bytes.remove_prefix(done);
            offset += done;
        }
    }

    void flush(NativeFile file, const fs::path& p) override {
        if (!::FlushFileBuffers(handleOf(file))) fail(p, ::GetLastError());
    }

    void close(NativeFile file, const fs::path& p) override {
        if (!::CloseHandle(handleOf(file))) fail(p, ::GetLastError());
    }

    void rename(const fs::path& from, const fs::path& to, bool writeThrough) override {
        if (const DWORD err = moveReplacing(from, to, writeThrough); err != ERROR_SUCCESS) fail(to, err);
    }

    bool link(const fs::path& existing, const fs::path& second) override {
        if (::CreateHardLinkW(second.c_str(), existing.c_str(), nullptr)) return true;
        const DWORD err = ::GetLastError();
        if (noLinksHere(err)) return false;
        fail(second, err);
    }

    void remove(const fs::path& p) override {
        if (::DeleteFileW(p.c_str())) return;
        DWORD err = ::GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return;
        const DWORD attributes = ::GetFileAttributesW(p.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (::RemoveDirectoryW(p.c_str())) return;
            err = ::GetLastError();
        }
        fail(p, err);
    }

    void makeFolder(const fs::path& p) override {
        if (::CreateDirectoryW(p.c_str(), nullptr)) return;
        const DWORD err = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(p.c_str());
        if (err == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return;
        fail(p, err);
    }

    void flushFolder(const fs::path&) override {}
};

}  // namespace

DurableFiles& systemDurableFiles() {
    static SystemFiles files;
    return files;
}

}  // namespace tht
