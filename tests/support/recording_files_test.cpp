/*
 * Runs RecordingFiles over a PlainFiles in a temporary folder. The tests check that each call
 * reaches the disk and is logged in call order with its handle, offset, bytes, paths and
 * write-through flag. They also check that a thrown error is logged as failed and still reaches
 * the caller, and that a link the inner files will not make is logged as declined.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/plain_files.h"
#include "support/recording_files.h"
#include "support/temp_dir.h"

namespace tht::test {
namespace {

TEST(RecordingFiles, LogsEachOperationWithItsBytesAndPassesItOn) {
    TempDir dir;
    PlainFiles plain;
    RecordingFiles files(plain);
    files.makeFolder(dir / "sub");
    NativeFile f = files.create(dir / "sub/a.tmp");
    files.write(f, dir / "sub/a.tmp", 0, "hello ");
    files.write(f, dir / "sub/a.tmp", 6, "world");
    files.flush(f, dir / "sub/a.tmp");
    files.close(f, dir / "sub/a.tmp");
    files.rename(dir / "sub/a.tmp", dir / "sub/a.txt", true);
    EXPECT_TRUE(files.link(dir / "sub/a.txt", dir / "sub/b.txt"));
    files.remove(dir / "sub/b.txt");
    files.flushFolder(dir / "sub");
    EXPECT_EQ(readBytes(dir / "sub/a.txt"), "hello world");

    FileLog log = files.log();
    ASSERT_EQ(log.size(), 10u);
    const auto& ops = log.ops();
    std::vector<FileOpKind> kinds;
    for (const auto& op : ops) {
        kinds.push_back(op.kind);
        EXPECT_EQ(op.result, FileOpResult::done);
    }
    using K = FileOpKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::makeFolder, K::create, K::write, K::write, K::flush, K::close, K::rename,
                                     K::link, K::remove, K::flushFolder}));
    // ops[1] is the create, whose file field holds the handle it returned. ops[3], the second
    // write, carries that same handle and offset 6, just past the 6 bytes of "hello ".
    EXPECT_EQ(ops[1].file, f);
    EXPECT_EQ(ops[3].file, f);
    EXPECT_EQ(ops[3].offset, 6u);
    // The two writes' bytes come back as separate slices of the log's one store.
    EXPECT_EQ(log.bytes(ops[2]), "hello ");
    EXPECT_EQ(log.bytes(ops[3]), "world");
    EXPECT_EQ(ops[6].path, (dir / "sub/a.tmp").lexically_normal());
    EXPECT_EQ(ops[6].target, (dir / "sub/a.txt").lexically_normal());
    EXPECT_TRUE(ops[6].writeThrough);
    EXPECT_EQ(ops[7].target, (dir / "sub/b.txt").lexically_normal());
}

TEST(RecordingFiles, LogsAFailureAndPassesTheErrorOn) {
    TempDir dir;
    PlainFiles plain;
    RecordingFiles files(plain);
    // dir/none was never made, so PlainFiles::rename throws runtime_error; the call still leaves
    // one log entry, and describe reports it as failed.
    EXPECT_THROW(files.rename(dir / "none", dir / "a", false), std::runtime_error);
    ASSERT_EQ(files.log().size(), 1u);
    EXPECT_EQ(files.log().ops()[0].result, FileOpResult::failed);
    EXPECT_NE(files.log().describe(0).find("failed"), std::string::npos);
}

TEST(RecordingFiles, LogsALinkTheFileSystemCannotMakeAsDeclined) {
    TempDir dir;
    dir.write("a", "x");
    // With links off, PlainFiles::link returns false and b is never made.
    PlainFiles plain(/*links=*/false);
    RecordingFiles files(plain);
    EXPECT_FALSE(files.link(dir / "a", dir / "b"));
    ASSERT_EQ(files.log().size(), 1u);
    EXPECT_EQ(files.log().ops()[0].result, FileOpResult::declined);
}

}  // namespace
}  // namespace tht::test
