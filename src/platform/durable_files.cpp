/*
 * Routes removal, empty-file creation, folder creation and tree removal through whichever
 * DurableFiles is current. durableFiles() reads a file-scope pointer that DurableFilesInPlace sets
 * when it is built and restores when it is destroyed, so nested swaps unwind in reverse order.
 */
#include "platform/durable_files.h"

#include <system_error>
#include <vector>

#include "platform/error.h"

namespace tht {
namespace {

// Tests put their doubles in place on one thread, around whole runs.
DurableFiles* inPlace = nullptr;

}  // namespace

void removeQuietly(const fs::path& p) noexcept { (void)tryRemove(p); }

bool tryRemove(const fs::path& p) noexcept {
    try {
        durableFiles().remove(p);
        return true;
    } catch (const Error&) {
        return false;
    }
}

void createEmptyFile(const fs::path& p) {
    try {
        const NativeFile made = durableFiles().create(p);
        if (made != kNoFile) durableFiles().close(made, p);
    } catch (const Error& e) {
        // A bare name such as "a.txt" has no parent, so the error names "." as its folder.
        const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
        throw Error(FileError::FolderUnwritable, {.file = displayPath(folder), .cause = e.context().cause});
    }
}

void makeFolders(const fs::path& p) {
    std::vector<fs::path> missing;
    // Walks upward collecting each folder that is missing, nearest first; the root is its own
    // parent, which ends the walk there.
    for (fs::path at = p; !at.empty() && !folderExists(at); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    // Made from the outermost down, since makeFolder needs its parent to exist.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) durableFiles().makeFolder(*it);
}

void removeTree(const fs::path& p) {
    std::error_code ec;
    const auto status = fs::symlink_status(p, ec);
    if (fs::is_directory(status)) {
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
        for (const fs::path& entry : entries) removeTree(entry);
    }
    durableFiles().remove(p);
}

DurableFiles& durableFiles() { return inPlace ? *inPlace : systemDurableFiles(); }

DurableFilesInPlace::DurableFilesInPlace(DurableFiles& files) : previous_(inPlace) { inPlace = &files; }

DurableFilesInPlace::~DurableFilesInPlace() { inPlace = previous_; }

}  // namespace tht
