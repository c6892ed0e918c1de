// Files through the wide-character API, so that any folder name works
// ("C:\Colegio Peña\TUXA"). NTFS already ignores letter case; the lookup over
// the folder's entries stays for folders that do not.
#include <windows.h>

#include <cerrno>
#include <limits>
#include <memory>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/win/regular_file.h"
#include "platform/wide_text.h"

namespace tht {
namespace {

HANDLE handleOf(NativeFile f) { return reinterpret_cast<HANDLE>(f); }
NativeFile fileOf(HANDLE h) { return reinterpret_cast<NativeFile>(h); }

DWORD attributesOf(const fs::path& p) { return ::GetFileAttributesW(p.c_str()); }

bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The answers that mean nothing is there. Any other failure is no answer.
bool meansAbsent(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_DIRECTORY;
}

// A file held open by a program that shares nothing (Horalina, a backup, an
// antivirus scanning it) may refuse even its attributes: its entry in the
// folder's listing still tells it is there, and its kind.
std::optional<DWORD> attributesFromListing(const fs::path& p) {
    WIN32_FIND_DATAW entry{};
    const HANDLE found = ::FindFirstFileExW(p.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (found == INVALID_HANDLE_VALUE) return std::nullopt;
    ::FindClose(found);
    return entry.dwFileAttributes;
}

constexpr DWORD kChunk = 1u << 30;  // one ReadFile or WriteFile call at most

}  // namespace

bool fileExists(const fs::path& p) {
    const DWORD a = attributesOf(p);
    return a != INVALID_FILE_ATTRIBUTES && !isFolder(a);
}

bool folderExists(const fs::path& p) { return isFolder(attributesOf(p)); }

bool entryPresent(const fs::path& p) {
    if (attributesOf(p) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = ::GetLastError();
    if (meansAbsent(error)) return false;
    if (attributesFromListing(p)) return true;
    throw Error(FileError::Unreadable, {.file = displayPath(p), .cause = describeWindowsError(error)});
}

std::vector<fs::path> folderEntries(const fs::path& folder) {
    auto fail = [&](DWORD error) {
        throw Error(FileError::FolderUnreadable, {.file = displayPath(folder), .cause = describeWindowsError(error)});
    };
    WIN32_FIND_DATAW entry{};
    const HANDLE found = ::FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                            nullptr, 0);
    if (found == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (meansAbsent(error)) return {};
        fail(error);
    }
    const std::unique_ptr<void, BOOL (*)(HANDLE)> listing(found, ::FindClose);
    std::vector<fs::path> entries;
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") entries.push_back(folder / entry.cFileName);
    } while (::FindNextFileW(listing.get(), &entry));
    // A listing cut short (a share that dropped) must not read as a folder without the rest.
    if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) fail(error);
    return entries;
}

void removeFileQuietly(const fs::path& p) noexcept { ::DeleteFileW(p.c_str()); }

InputFile::InputFile(const fs::path& p) : name_(displayPath(p)) {
    OpenedFile f = openRegularFile(p, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
    LARGE_INTEGER size{};
    if (f.error == ERROR_SUCCESS && !::GetFileSizeEx(f.file.get(), &size)) f.error = ::GetLastError();
    if (f.error != ERROR_SUCCESS) throw Error(FileError::Unreadable, {.file = name_, .cause = openErrorCause(f.error)});
    fd_ = fileOf(f.file.release());
    size_ = left_ = static_cast<std::uint64_t>(size.QuadPart);
}

InputFile::~InputFile() {
    if (fd_ != kNoFile) ::CloseHandle(handleOf(fd_));
}

std::size_t InputFile::read(char* buf, std::size_t n) {
    if (n > left_) n = static_cast<std::size_t>(left_);
    if (n == 0) return 0;
    DWORD got = 0;
    const DWORD want = n < kChunk ? static_cast<DWORD>(n) : kChunk;
    if (!::ReadFile(handleOf(fd_), buf, want, &got, nullptr))
        throw Error(FileError::Unreadable, {.file = name_, .cause = describeWindowsError(::GetLastError())});
    left_ -= got;
    return got;
}

}  // namespace tht
