// Private folders on Windows: made in the user's temporary folder, registered
// with the console clean-up, and swept once the process that made one is gone.
#include "platform/private_folder.h"

#include <windows.h>

#include <random>
#include <system_error>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/win/signal_cleanup.h"
#include "platform/wide_text.h"

namespace tht {
namespace {

// Windows numbers processes afresh: one that ended leaves nothing to open.
bool processRunning(std::uint64_t id) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it runs, as someone else
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

}  // namespace

struct PrivateFolder::Registration {
    RegisteredFolder registered;
    explicit Registration(std::wstring path) : registered(std::move(path)) {}
};

void PrivateFolder::Forget::operator()(Registration* r) const noexcept { delete r; }

std::filesystem::path temporaryFolder() {
    wchar_t buffer[MAX_PATH + 2];
    const DWORD n = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (n == 0 || n > MAX_PATH + 1) return std::filesystem::path(L"C:\\Windows\\Temp");
    std::wstring path(buffer, n);
    if (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return std::filesystem::path(path);
}

PrivateFolder::PrivateFolder() {
    const std::filesystem::path base = temporaryFolder();
    std::random_device random;
    // A name another process took is simply passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            base / pathFromUtf8(privateFolderName(::GetCurrentProcessId(), static_cast<std::uint32_t>(random())));
        if (!::CreateDirectoryW(candidate.c_str(), nullptr)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS) continue;
            throw Error(FileError::TemporaryFolderUnusable,
                        {.file = displayPath(base), .cause = describeWindowsError(error)});
        }
        path_ = std::move(candidate);
        registration_.reset(new Registration(path_.wstring()));
        return;
    }
    throw Error(FileError::TemporaryFolderUnusable,
                {.file = displayPath(base), .cause = describeWindowsError(ERROR_ALREADY_EXISTS)});
}

std::size_t removeStalePrivateFolders() noexcept {
    std::size_t removed = 0;
    try {
        for (const std::filesystem::path& entry : folderEntries(temporaryFolder())) {
            const std::optional<std::uint64_t> process = privateFolderProcess(displayPath(entry.filename()));
            if (!process || *process == ::GetCurrentProcessId() || processRunning(*process)) continue;
            const DWORD attributes = ::GetFileAttributesW(entry.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
                (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            removeFlatFolder(entry.wstring());
            if (::GetFileAttributesW(entry.c_str()) == INVALID_FILE_ATTRIBUTES) ++removed;
        }
    } catch (...) {  // a temporary folder that cannot be listed, or no memory: less is removed
    }
    return removed;
}

}  // namespace tht
