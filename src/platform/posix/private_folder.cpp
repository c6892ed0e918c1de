// Private folders on POSIX: made for their user only, registered with the
// signal clean-up, and swept once the process that made one is gone.
#include "platform/private_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/posix/signal_cleanup.h"
#include "platform/posix/unique_fd.h"

namespace tht {

struct PrivateFolder::Registration {
    UniqueFd parent, folder;
    RegisteredFolder registered;
    Registration(UniqueFd p, UniqueFd f, const std::string& name)
        : parent(std::move(p)), folder(std::move(f)), registered(parent.get(), name.c_str(), folder.get()) {}
};

void PrivateFolder::Forget::operator()(Registration* r) const noexcept { delete r; }

std::filesystem::path temporaryFolder() {
    // The variables the C library and the shell look at, in their order.
    for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "/tmp";
}

PrivateFolder::PrivateFolder() {
    const std::filesystem::path base = temporaryFolder();
    auto fail = [&](int error) {
        throw Error(FileError::TemporaryFolderUnusable, {.file = displayPath(base), .cause = describeSystemError(error)});
    };
    UniqueFd parent(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) fail(errno);
    std::random_device random;
    // A name another process took is simply passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = privateFolderName(static_cast<std::uint64_t>(::getpid()), random());
        // The school's tables are copied here: other users of the machine have no business reading them.
        if (::mkdirat(parent.get(), name.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            fail(errno);
        }
        UniqueFd folder(::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        path_ = base / name;
        if (!folder) {
            const int error = errno;
            ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR);
            fail(error);
        }
        registration_.reset(new Registration(std::move(parent), std::move(folder), name));
        return;
    }
    fail(EEXIST);
}

std::size_t removeStalePrivateFolders() noexcept {
    std::size_t removed = 0;
    try {
        const std::filesystem::path base = temporaryFolder();
        std::error_code ec;
        for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const std::optional<std::uint64_t> process = privateFolderProcess(name);
            if (!process || *process == static_cast<std::uint64_t>(::getpid())) continue;
            struct stat st {};
            if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
            // Still running (EPERM: running as someone else): its folder is in use.
            if (::kill(static_cast<pid_t>(*process), 0) == 0 || errno != ESRCH) continue;
            std::error_code ignored;
            if (std::filesystem::remove_all(it->path(), ignored) > 0 && !ignored) ++removed;
        }
    } catch (...) {  // out of memory: less is removed
    }
    return removed;
}

}  // namespace tht
