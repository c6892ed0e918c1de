#pragma once
// A folder of our own under the system's temporary folder, for work that must
// not touch the user's folders (a check copies the school's tables there); it
// goes, with all it holds, when it is destroyed, and when SIGINT, SIGTERM or
// SIGHUP (Ctrl-C, Ctrl-Break or the console closed on Windows) ends the
// process. One left by a process that died otherwise (killed, a power cut) is
// removed by the next run: its name tells which process made it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tht {

class PrivateFolder {
public:
    // Throws Error(FileError::TemporaryFolderUnusable) naming the temporary
    // folder and the cause when none can be made there.
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& path() const noexcept { return path_; }

private:
    struct Registration;  // its removal when a signal ends the process, one per system
    struct Forget {
        void operator()(Registration* r) const noexcept;
    };
    std::filesystem::path path_;
    std::unique_ptr<Registration, Forget> registration_;
};

// Removes the private folders, with what they hold, of processes of ours that
// are no longer running; nothing else, and nothing of another user. Every run
// calls it once; a failure removes less and is not reported. Returns how many went.
std::size_t removeStalePrivateFolders() noexcept;

// The temporary folder where private folders go: the one the system names,
// even when it does not exist, so that an error can name it.
std::filesystem::path temporaryFolder();

// "transhoralotuxa-" + the process's number + "-" + a random number.
std::string privateFolderName(std::uint64_t process, std::uint32_t random);
// The process that made a private folder of this name; nothing: not such a name.
std::optional<std::uint64_t> privateFolderProcess(std::string_view name);

// Copies a file; a failure leaves the target absent and is not reported.
void copyFileQuietly(const std::filesystem::path& from, const std::filesystem::path& to) noexcept;

}  // namespace tht
