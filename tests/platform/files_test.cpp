/*
 * Tests for the platform file layer, each working inside its own temporary folder. They check that
 * presence checks tell files from folders and that case-blind lookup prefers the exact name. They
 * check that a failed lookup or open is thrown as an error naming the path and its cause, never
 * reported as absence. They also cover atomic replacement on commit, buffer growth, shared and
 * exclusive locks, and that only regular files are opened. Where POSIX and Windows behave
 * differently, the expectations branch by platform.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/error.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/locked_file.h"
#include "support/temp_dir.h"

namespace tht {
namespace {

namespace fs = std::filesystem;

// fileExists is false for a folder and folderExists is false for a file, so each answers for one
// kind only; neither throws on a missing name.
TEST(Files, PresenceTestsTellFilesFromFolders) {
    test::TempDir dir;
    dir.write("a.txt", "x");
    std::filesystem::create_directory(dir / "sub");
    EXPECT_TRUE(fileExists(dir / "a.txt"));
    EXPECT_FALSE(fileExists(dir / "sub"));
    EXPECT_FALSE(fileExists(dir / "none"));
    EXPECT_TRUE(folderExists(dir / "sub"));
    EXPECT_FALSE(folderExists(dir / "a.txt"));
    EXPECT_FALSE(folderExists(dir / "none"));
#ifndef _WIN32  // links to folders need a privilege on Windows
    // folderExists follows the link, so a link to a folder counts as a folder.
    std::filesystem::create_directory_symlink(dir / "sub", dir / "link");
    EXPECT_TRUE(folderExists(dir / "link"));
#endif
}

// With no match in any case, findEntry gives nullopt while resolveEntry still returns the path
// under the name as asked.
TEST(Files, LookupIgnoresCaseButPrefersTheExactName) {
    test::TempDir dir;
    dir.write("TUXA_PROF.TXT", "upper");
    EXPECT_EQ(findEntry(dir.path(), "other.txt"), std::nullopt);
    EXPECT_EQ(resolveEntry(dir.path(), "other.txt"), dir / "other.txt");
#ifdef _WIN32
    // The file system ignores case itself: the name as asked reaches the file.
    EXPECT_EQ(findEntry(dir.path(), "tuxa_prof.txt"), dir / "tuxa_prof.txt");
    EXPECT_EQ(test::readBytes(dir / "tuxa_prof.txt"), "upper");
    EXPECT_EQ(findCaseVariants(dir.path(), "Tuxa_Prof.Txt"), std::vector{dir / "TUXA_PROF.TXT"});
#else
    // With only the upper-case file, the lower-case lookup finds it; once a file with the exact
    // name exists, that one wins and both appear as case variants.
    EXPECT_EQ(findEntry(dir.path(), "tuxa_prof.txt"), dir / "TUXA_PROF.TXT");
    dir.write("tuxa_prof.txt", "lower");
    EXPECT_EQ(findEntry(dir.path(), "tuxa_prof.txt"), dir / "tuxa_prof.txt");
    EXPECT_EQ(findCaseVariants(dir.path(), "Tuxa_Prof.Txt").size(), 2u);
#endif
}

// Only "nothing is there" is an absence: any other failure to look up or list
// is an error naming what could not be read, so a file that is there is never
// taken for a missing one.
TEST(Files, ALookupThatFailsIsAnErrorNeverAnAbsence) {
    test::TempDir dir;
    // A missing folder, or a name below one, is plain absence: false, an empty listing or nullopt,
    // never an error.
    EXPECT_FALSE(entryPresent(dir / "none"));
    EXPECT_FALSE(entryPresent(dir / "none" / "below"));
    EXPECT_TRUE(folderEntries(dir / "none").empty());
    EXPECT_EQ(findEntry(dir / "none", "tuxa_prof.txt"), std::nullopt);
#ifdef _WIN32
    GTEST_SKIP() << "a folder that cannot be listed needs access rules Wine does not keep";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root reads folders whatever their permissions";
    std::filesystem::create_directory(dir / "closed");
    dir.write("closed/TUXA_PROF.TXT", "x");
    ::chmod((dir / "closed").c_str(), 0);
    struct Case {
        const char* what;
        std::function<void()> lookUp;
        FileError kind;
        fs::path named;
    } cases[] = {
        {"an entry below a folder we may not search", [&] { entryPresent(dir / "closed" / "TUXA_PROF.TXT"); },
         FileError::Unreadable, dir / "closed" / "TUXA_PROF.TXT"},
        {"the listing of a folder we may not read", [&] { folderEntries(dir / "closed"); },
         FileError::FolderUnreadable, dir / "closed"},
        {"a name looked up there", [&] { findEntry(dir / "closed", "tuxa_prof.txt"); }, FileError::Unreadable,
         dir / "closed" / "tuxa_prof.txt"},
    };
    // Each case must throw, with the error's kind and a message holding both the path and the
    // expected cause text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.lookUp();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.is(c.kind)) << e.what();
            EXPECT_NE(std::string(e.what()).find(displayPath(c.named)), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("permiso denegado"), std::string::npos) << e.what();
        }
    }
    ::chmod((dir / "closed").c_str(), 0700);
#endif
}

// An AtomicFile dropped without commit leaves the target as it was and no temporary beside it: the
// folder still holds one entry, out.txt.
TEST(Files, AtomicFileReplacesOnlyOnCommit) {
    test::TempDir dir;
    const auto target = dir.write("out.txt", "old");
    {
        AtomicFile f(target);
        f.write("new");
    }
    EXPECT_EQ(test::readBytes(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    {
        AtomicFile f(target);
        f.write("new");
        f.commit();
    }
    EXPECT_EQ(test::readBytes(target), "new");
}

TEST(Files, AtomicFileInAFolderWeCannotWriteIsAnError) {
#ifdef _WIN32
    GTEST_SKIP() << "folder permissions are POSIX modes here; Windows has access lists";
#else
    if (geteuid() == 0) GTEST_SKIP() << "needs a user other than root: root writes in any folder";
#endif
    test::TempDir dir;
    // The folder can be read and searched but not written, so the constructor already fails.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(AtomicFile(dir / "x"), Error);
}

TEST(ByteBuffer, GrowsKeepingItsBytes) {
    ByteBuffer b("head");
    std::string expected = "head";
    // Each piece is its number's digits plus 97 letters; over 20000 pieces that is 88890 digits
    // and 1940000 letters, about 2 MB appended to "head".
    for (int i = 0; i < 20000; ++i) {  // past several doublings and the large-page size
        const std::string piece = std::to_string(i) + std::string(97, char('a' + i % 26));
        b.append(piece);
        expected += piece;
    }
    EXPECT_EQ(std::string_view(b), expected);
    // Shrinking to 3 and growing to 5 must give zero bytes, not the dropped 'd' back: "head"
    // becomes "hea\0\0".
    b.resize(3);
    b.resize(5);
    EXPECT_EQ(std::string_view(b), std::string_view("hea\0\0", 5));
    ByteBuffer moved = std::move(b);
    EXPECT_EQ(moved.size(), 5u);
    // The moved-from buffer is left empty.
    EXPECT_TRUE(b.empty());
}

// A lock that cannot be had is an empty result, not an exception.
TEST(Files, ExclusiveLockKeepsOutASecondOpen) {
    test::TempDir dir;
    const auto p = dir.write("T.DBF", "x");
    auto first = LockedFile::open(p, LockedFile::Mode::Exclusive);
    ASSERT_TRUE(first);
    EXPECT_FALSE(LockedFile::open(p, LockedFile::Mode::Exclusive));
    EXPECT_FALSE(LockedFile::open(p, LockedFile::Mode::Shared));
    // Releasing the exclusive holder lets two shared holders in at once.
    first.reset();
    auto shared1 = LockedFile::open(p, LockedFile::Mode::Shared);
    auto shared2 = LockedFile::open(p, LockedFile::Mode::Shared);
    EXPECT_TRUE(shared1 && shared2);
    EXPECT_EQ(std::string_view(shared1->readAll()), "x");
}

TEST(Files, OnlyRegularFilesAreOpenedAndNoneIsWaitedFor) {
#ifndef _WIN32
    ::alarm(60);  // an open that waits for a FIFO's writer would hang the suite: end it instead
#endif
    test::TempDir dir;
    struct Kind {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string cause;
    };
    const std::vector<Kind> kinds = {
#ifndef _WIN32
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, notRegularFileCause()},
        {"zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, notRegularFileCause()},
#endif
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, describeSystemError(EISDIR)},
    };
    const struct {
        const char* what;
        std::function<void(const fs::path&)> open;
    } opens[] = {
        {"InputFile", [](const fs::path& p) { InputFile f(p); }},
        {"readFileBytes", [](const fs::path& p) { readFileBytes(p); }},
        {"shared lock", [](const fs::path& p) { LockedFile::open(p, LockedFile::Mode::Shared); }},
        {"exclusive lock", [](const fs::path& p) { LockedFile::open(p, LockedFile::Mode::Exclusive); }},
        {"lock created when missing",
         [](const fs::path& p) { LockedFile::open(p, LockedFile::Mode::Exclusive, LockedFile::IfMissing::Create); }},
        {"AtomicFile", [](const fs::path& p) { AtomicFile f(p); }},
    };
    for (const auto& kind : kinds) {
        for (const auto& open : opens) {
            // Each pair of kind and open gets its own path, so nothing one attempt leaves can
            // affect another.
            const fs::path p = dir / (std::string(kind.what) + " " + open.what);
            kind.make(p);
            try {
                open.open(p);
                ADD_FAILURE() << open.what << " opened a " << kind.what;
            } catch (const Error& e) {
                EXPECT_EQ(e.context().file, displayPath(p)) << open.what << ", " << kind.what;
                EXPECT_EQ(e.context().cause, kind.cause) << open.what << ", " << kind.what;
            }
        }
    }
#ifndef _WIN32
    ::alarm(0);
#endif
    // One entry per pair is expected, e.g. 3 kinds by 6 opens gives 18 on POSIX and 1 by 6 gives 6
    // on Windows; any more is a temporary that was not removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), std::ssize(kinds) * std::ssize(opens))
        << "a temporary file was left";
}

// The bytes appended after opening are not read: the open file yields "12345", while a fresh
// readFileBytes sees all ten.
TEST(Files, AFileIsReadUpToTheSizeItHadWhenOpened) {
    test::TempDir dir;
    const auto p = dir.write("growing.txt", "12345");
    InputFile in(p);
    std::ofstream(p, std::ios::app) << "67890";
    std::string got(16, '\0');
    std::size_t n = 0;
    // Reads repeat until one returns 0; the 16-byte buffer is larger than the ten bytes, so the
    // limit is the opening size, not the buffer.
    for (std::size_t k; (k = in.read(got.data() + n, got.size() - n)) > 0;) n += k;
    EXPECT_EQ(got.substr(0, n), "12345");
    EXPECT_EQ(readFileBytes(p), "1234567890");
}

// Without Create, a missing file throws with the system's not-found cause and is not made.
TEST(Files, LockFileIsCreatedWhenMissingOnlyWhenAsked) {
    test::TempDir dir;
    const auto p = dir / "run.lock";
    try {
        LockedFile::open(p, LockedFile::Mode::Exclusive);
        ADD_FAILURE() << "a missing file was opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.context().cause, describeSystemError(ENOENT));
    }
    EXPECT_FALSE(fs::exists(p));
    auto held = LockedFile::open(p, LockedFile::Mode::Exclusive, LockedFile::IfMissing::Create);
    ASSERT_TRUE(held);
    EXPECT_TRUE(fs::is_regular_file(p));
    // Create on a file that exists and is locked does not get past the lock.
    EXPECT_FALSE(LockedFile::open(p, LockedFile::Mode::Shared, LockedFile::IfMissing::Create));
    held.reset();
    auto first = LockedFile::open(p, LockedFile::Mode::Shared, LockedFile::IfMissing::Create);
    auto second = LockedFile::open(p, LockedFile::Mode::Shared, LockedFile::IfMissing::Create);
    EXPECT_TRUE(first && second);
    // While shared holders remain, an exclusive open is refused.
    EXPECT_FALSE(LockedFile::open(p, LockedFile::Mode::Exclusive, LockedFile::IfMissing::Create));
}

}  // namespace
}  // namespace tht
