#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#include <unistd.h>
#endif

#include <string>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/private_folder.h"
#include "support/temp_dir.h"

namespace tht {
namespace {

namespace fs = std::filesystem;

// The system's temporary folder pointed elsewhere for as long as it lives.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const fs::path& folder) {
#ifdef _WIN32
        ::SetEnvironmentVariableW(L"TMP", folder.c_str());
#else
        if (const char* old = ::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
#endif
    }
    ~TemporaryFolderAt() {
#ifdef _WIN32
        ::SetEnvironmentVariableW(L"TMP", nullptr);
#else
        if (old_) ::setenv("TMPDIR", old_->c_str(), 1);
        else ::unsetenv("TMPDIR");
#endif
    }

private:
    std::optional<std::string> old_;
};

std::uint64_t ownProcess() {
#ifdef _WIN32
    return ::GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(::getpid());
#endif
}

TEST(PrivateFolder, ItsNameTellsTheProcessThatMadeIt) {
    EXPECT_EQ(privateFolderProcess(privateFolderName(4321, 99)), 4321u);
    for (const char* other : {"transhoralotuxa-4321", "transhoralotuxa--1", "transhoralotuxa-a-1",
                              "transhoralotuxa-1-", "tht-faults-1-2", "transhoralotuxa-1-2x"})
        EXPECT_EQ(privateFolderProcess(other), std::nullopt) << other;
}

TEST(PrivateFolder, GoesWhenDoneAndTheNextRunRemovesOnlyThoseOfProcessesGone) {
    test::TempDir tmp;
    const TemporaryFolderAt redirected(tmp.path());
    fs::path made;
    {
        const PrivateFolder folder;
        made = folder.path();
        EXPECT_EQ(made.parent_path(), tmp.path());
        EXPECT_EQ(privateFolderProcess(displayPath(made.filename())), ownProcess());
        tmp.write(displayPath(made.filename()) + "/ASIGT.DBF", "tables");
    }
    EXPECT_FALSE(fs::exists(made));

    // A process number no system gives out: that process is gone.
    const std::string gone = privateFolderName(999999999, 1), own = privateFolderName(ownProcess(), 2);
    for (const std::string& name : {gone, own}) tmp.write(name + "/ASIGT.DBF", "tables");
    tmp.write("transhoralotuxa-notours/keep.txt", "x");
    EXPECT_EQ(removeStalePrivateFolders(), 1u);
    EXPECT_FALSE(fs::exists(tmp / gone));
    EXPECT_TRUE(fs::exists(tmp / own / "ASIGT.DBF"));  // this process is running
    EXPECT_TRUE(fs::exists(tmp / "transhoralotuxa-notours" / "keep.txt"));
#ifndef _WIN32
    const std::string parent = privateFolderName(static_cast<std::uint64_t>(::getppid()), 3);
    tmp.write(parent + "/ASIGT.DBF", "tables");
    EXPECT_EQ(removeStalePrivateFolders(), 0u);
    EXPECT_TRUE(fs::exists(tmp / parent / "ASIGT.DBF"));
#endif
}

TEST(PrivateFolder, AnUnusableTemporaryFolderIsNamedWithItsCause) {
    test::TempDir dir;
    const fs::path file = dir.write("a-file", "");
    struct Case {
        fs::path folder;
        std::string cause;
    } cases[] = {{dir / "nowhere", "no existe"},
#ifdef _WIN32  // a path through a file is a path not found to Windows
                 {file, "no existe"}};
#else
                 {file, "no es una carpeta"}};
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(displayPath(c.folder));
        const TemporaryFolderAt redirected(c.folder);
        try {
            const PrivateFolder folder;
            ADD_FAILURE() << "made " << displayPath(folder.path());
        } catch (const Error& e) {
            EXPECT_TRUE(e.is(FileError::TemporaryFolderUnusable));
            const std::string text = e.what();
            EXPECT_NE(text.find("carpeta temporal " + displayPath(c.folder)), std::string::npos) << text;
            EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace tht
