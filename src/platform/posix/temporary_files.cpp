// The sweep of temporary files that a run which died (killed, or a power cut)
// left behind.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/temporary_files.h"
#include "platform/durable_files.h"
#include "platform/posix/unique_fd.h"

namespace tht {
namespace {

using SystemTime = std::chrono::system_clock::time_point;

// Reads st_mtim, the last change of the content, with its nanoseconds.
SystemTime changeTime(const struct stat& st) {
    return SystemTime(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

// When this process started, from its start in clock ticks after boot; when
// the system does not tell, the earliest time, so that nothing is removed.
SystemTime processStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may itself hold spaces or ')', so the fields are counted
    // from the last ')'.
    const auto close = stat.rfind(')');
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    struct timespec boot {}, real {};
    if (close == std::string::npos || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0 ||
        ::clock_gettime(CLOCK_REALTIME, &real) != 0)
        return SystemTime::min();
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // The first token after ')' is field 3, so once the loop reads through field 22, field holds
    // the start time.
    for (int i = 3; i <= 22 && fields >> field; ++i) {}  // field 22 is the start time
    unsigned long long ticks = 0;
    try {
        // A token that is not a number throws here and gives the earliest time, which removes
        // nothing.
        ticks = std::stoull(field);
    } catch (const std::exception&) {
        return SystemTime::min();
    }
    using namespace std::chrono;
    const auto sinceBoot = seconds(boot.tv_sec) + nanoseconds(boot.tv_nsec);
    // At 100 ticks per second, a start of 250 ticks falls 2.5 s after boot.
    const auto startedAfterBoot = duration_cast<nanoseconds>(duration<double>(double(ticks) / ticksPerSecond));
    const auto now = seconds(real.tv_sec) + nanoseconds(real.tv_nsec);
    // The process began this long ago: sinceBoot minus startedAfterBoot. With 3600 s since boot
    // and a start at 2.5 s, it began 3597.5 s before now.
    return SystemTime(duration_cast<system_clock::duration>(now - (sinceBoot - startedAfterBoot)));
}

}  // namespace

std::size_t removeStaleTemporaries(const std::filesystem::path& folder, SystemTime changedBefore) {
    UniqueFd opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened) return 0;
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(opened.get()), ::closedir);
    if (!listing) return 0;
    // From here fdopendir owns the descriptor, and closedir closes it. Without release it would be
    // closed twice.
    opened.release();  // closed with the listing
    const int dirFd = ::dirfd(listing.get());
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!isTemporaryName(entry->d_name)) continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW means a link named like a temporary is skipped rather than judged by
        // its target.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        // Only files changed strictly before the cutoff go.
        if (changeTime(st) >= changedBefore) continue;
        // Only a removal that succeeds is counted.
        if (tryRemove(folder / entry->d_name)) ++removed;
    }
    return removed;
}

std::size_t removeStaleTemporaries(const std::filesystem::path& folder) {
    return removeStaleTemporaries(folder, processStart());
}

std::size_t removeLongStaleTemporaries(const std::filesystem::path& folder) {
    // Moves the cutoff back by kLongStale, one minute.
    return removeStaleTemporaries(folder, processStart() - kLongStale);
}

}  // namespace tht
