// The renames of a commit, the same on every system: the system's own forms
// (a rename written through on Windows, a folder flush on POSIX) are the
// durable operations'.
#include "platform/commit_renames.h"

#include "platform/durable_files.h"
#include "platform/error.h"

namespace tht {

void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    durableFiles().rename(from, to, true);
}

bool linkAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
    try {
        return durableFiles().link(file, aside);
    } catch (const Error& e) {
        throw Error(FileError::Unwritable, {.file = displayPath(file), .cause = e.context().cause});
    }
}

void keepAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
    // A second name leaves the file where it is until the new one replaces
    // it in a single step, so no reader ever finds it missing; a file system
    // without second names (FAT, exFAT) gets a rename.
    if (linkAside(file, aside)) return;
    try {
        durableFiles().rename(file, aside, true);
    } catch (const Error& e) {
        throw Error(FileError::Unwritable, {.file = displayPath(file), .cause = e.context().cause});
    }
}

void flushFolder(const std::filesystem::path& folder) noexcept {
    try {
        durableFiles().flushFolder(folder);
    } catch (const Error&) {
        // Left as it is: the names are as safe as the system makes them alone.
    }
}

}  // namespace tht
