/*
 * Tests of the crash model against short runs recorded through a seam over plain files in a
 * temporary folder. The fixture writes T.DBF (1000 bytes of 'o') before reading the state before,
 * and each test records a run, builds CrashStates from that state and the log, and checks which
 * contents a file takes across the states of one crash point. Crash point k means after k logged
 * operations, so the tests count operations: writeFile logs three, or four with a flush. A model
 * copies the log as it stands when model() is called, so operations recorded later are not in it.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "support/crash_states.h"
#include "support/plain_files.h"
#include "support/recording_files.h"
#include "support/temp_dir.h"

namespace tht::test {
namespace {

namespace fs = std::filesystem;

// Stands for an absent file in the sets versions builds, apart from a file present with no bytes,
// which is the empty string.
const std::string kMissing = "<missing>";

// A folder, what was in it before, and a recorder over it.
class CrashStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("T.DBF", std::string(1000, 'o'));
        // Read after T.DBF is written, so every model starts with kOld in the table.
        before = readDiskState({dir.path()});
    }

    // Normalized as readDiskState keys its paths, so joined names such as "a/x" compare equal to
    // the paths a DiskState holds.
    fs::path at(std::string_view name) const { return (dir / name).lexically_normal(); }

    // A new file written whole through the seam, flushed or not.
    void writeFile(std::string_view name, const std::string& bytes, bool flush) {
        // Logs create, write and close, with flush between them when asked: three or four
        // operations.
        NativeFile f = files.create(at(name));
        files.write(f, at(name), 0, bytes);
        if (flush) files.flush(f, at(name));
        files.close(f, at(name));
    }

    // The log is passed by value, so the model holds the operations recorded up to this call and
    // no later ones.
    CrashStates model(CrashModel kind = CrashModel::posix, CrashBounds bounds = {}) const {
        return CrashStates(before, files.log(), kind, bounds);
    }

    // Every content a file has across the states of a crash point.
    std::set<std::string> versions(const CrashPoint& point, std::string_view name) const {
        std::set<std::string> seen;
        for (const auto& s : point.states) seen.insert(s.hasFile(at(name)) ? std::string(s.bytes(at(name))) : kMissing);
        return seen;
    }

    TempDir dir;
    PlainFiles plain;
    // Declared after plain, which it records over, so plain is built first.
    RecordingFiles files{plain};
    DiskState before;
};

const std::string kOld(1000, 'o');
// 1300 bytes, so cuts at 512 and 1024 both fall inside it.
const std::string kNew(1300, 'n');

TEST_F(CrashStatesTest, AFileNotFlushedAndRenamedOverATableMayComeOutEmptyOrCut) {
    // Operations: create, write, close (1 to 3), rename (4), folder flush (5); crash points 0 to
    // 5.
    writeFile("T.tmp", kNew, /*flush=*/false);
    files.rename(at("T.tmp"), at("T.DBF"), false);
    files.flushFolder(dir.path());
    CrashStates states = model();
    states.requireReplayMatches(readDiskState({dir.path()}));

    CrashPoint end = states.at(states.crashPoints() - 1);
    // cutPoints(1300) is 0, 512, 1024; a cut at 0 keeps nothing, as the temporary had no flushed
    // bytes, the same as losing them all. The folder flush made both names durable: no open names,
    // and never kOld.
    EXPECT_EQ(versions(end, "T.DBF"), (std::set<std::string>{kNew, "", kNew.substr(0, 512), kNew.substr(0, 1024)}));
    EXPECT_EQ(versions(end, "T.tmp"), std::set<std::string>{kMissing});
    EXPECT_EQ(end.openData, 1u);
    EXPECT_EQ(end.openNames, 0u);

    // At 4 the rename is still open, so kOld comes back beside the new contents; the first state
    // keeps every operation.
    CrashPoint beforeFolderFlush = states.at(states.crashPoints() - 2);
    EXPECT_EQ(versions(beforeFolderFlush, "T.DBF"),
              (std::set<std::string>{kOld, kNew, "", kNew.substr(0, 512), kNew.substr(0, 1024)}));
    EXPECT_EQ(beforeFolderFlush.states.front(), states.everythingKept(states.crashPoints() - 2));
}

TEST_F(CrashStatesTest, AFlushedFileRenamedOverATableLeavesTheOldOrTheNewNeverLess) {
    // Operations: create, write, flush, close (1 to 4), rename (5), folder flush (6); crash points
    // 0 to 6.
    writeFile("T.tmp", kNew, /*flush=*/true);
    files.rename(at("T.tmp"), at("T.DBF"), false);
    files.flushFolder(dir.path());
    CrashStates states = model();
    for (std::size_t k = 0; k + 1 < states.crashPoints(); ++k) {
        std::set<std::string> want{kOld};
        if (k >= 5) want.insert(kNew);  // once the rename is done
        EXPECT_EQ(versions(states.at(k), "T.DBF"), want) << "after " << k;
    }
    // After the folder flush the rename is durable, and flushed bytes leave no cut.
    EXPECT_EQ(versions(states.at(states.crashPoints() - 1), "T.DBF"), std::set<std::string>{kNew});
    // Before the folder's flush the temporary's create may be lost or kept
    // apart from the rename: present full, or absent.
    EXPECT_EQ(versions(states.at(5), "T.tmp"), (std::set<std::string>{kMissing, kNew}));
}

TEST_F(CrashStatesTest, AnOverwriteNotFlushedIsKeptLostOrTornAtABoundary) {
    // Operations: create, write, flush, write, close, folder flush; at 6 only the second 1024-byte
    // write is unflushed, cut at 0 or 512, and a cut at 512 keeps the new 'b's below it and the
    // flushed 'a's above.
    NativeFile f = files.create(at("S.TXT"));
    files.write(f, at("S.TXT"), 0, std::string(1024, 'a'));
    files.flush(f, at("S.TXT"));
    files.write(f, at("S.TXT"), 0, std::string(1024, 'b'));
    files.close(f, at("S.TXT"));
    files.flushFolder(dir.path());
    EXPECT_EQ(versions(model().at(6), "S.TXT"),
              (std::set<std::string>{std::string(1024, 'a'), std::string(1024, 'b'),
                                     std::string(512, 'b').append(512, 'a')}));
}

TEST(CrashStatesCuts, EveryBoundaryForSmallFilesAFewForLargeOnes) {
    struct Case {
        std::uint64_t size;
        std::vector<std::uint64_t> cuts;
    };
    // A size that is itself a boundary has no cut there: 512 gives only 0. Past 4096 the last
    // boundary below the size is kept: 4096 for 4097, 99840 (195 × 512) for 100000.
    for (const Case& c : std::vector<Case>{
             {0, {0}},
             {1, {0}},
             {512, {0}},
             {513, {0, 512}},
             {4096, {0, 512, 1024, 1536, 2048, 2560, 3072, 3584}},
             {4097, {0, 512, 2048, 4096}},
             {100000, {0, 512, 50176, 99840}},
         }) {
        EXPECT_EQ(cutPoints(c.size), c.cuts) << c.size;
    }
}

TEST_F(CrashStatesTest, ARenameBetweenFoldersIsDurableOnlyOnceBothAreFlushed) {
    // Operations: two folders (1, 2), root flush (3), a/x written and flushed (4 to 7), a flushed
    // (8), rename (9), b flushed (10), a flushed (11).
    files.makeFolder(at("a"));
    files.makeFolder(at("b"));
    files.flushFolder(dir.path());
    writeFile("a/x", "x", /*flush=*/true);
    files.flushFolder(at("a"));
    files.rename(at("a/x"), at("b/x"), false);
    files.flushFolder(at("b"));
    files.flushFolder(at("a"));
    CrashStates states = model();
    // Which of the two names each state holds; a rename kept in part would show (true, true) or
    // (false, false).
    auto exactlyOne = [&](const CrashPoint& point) {
        std::set<std::pair<bool, bool>> seen;
        for (const auto& s : point.states) seen.insert({s.hasFile(at("a/x")), s.hasFile(at("b/x"))});
        return seen;
    };
    using Seen = std::set<std::pair<bool, bool>>;
    EXPECT_EQ(exactlyOne(states.at(10)), (Seen{{true, false}, {false, true}}));  // only b flushed
    EXPECT_EQ(exactlyOne(states.at(11)), (Seen{{false, true}}));
}

TEST_F(CrashStatesTest, AFolderRenamedTakesItsFilesWithIt) {
    // Operations: folder a (1), a/x written and flushed (2 to 5), a flushed (6), root flushed (7),
    // rename (8), with no flush after it.
    files.makeFolder(at("a"));
    writeFile("a/x", "x", /*flush=*/true);
    files.flushFolder(at("a"));
    files.flushFolder(dir.path());
    files.rename(at("a"), at("b"), false);
    CrashStates states = model();
    states.requireReplayMatches(readDiskState({dir.path()}));
    CrashPoint point = states.at(states.crashPoints() - 1);
    // Two states: the rename kept, with b/x and no folder a, first as the state that keeps
    // everything, then the rename lost.
    ASSERT_EQ(point.states.size(), 2u);
    EXPECT_TRUE(point.states[0].hasFile(at("b/x")));
    EXPECT_EQ(point.states[0].folders.count(at("a")), 0u);
    EXPECT_TRUE(point.states[1].hasFile(at("a/x")));
}

TEST_F(CrashStatesTest, ALinkKeepsTheOldTableOnceItsFolderIsFlushed) {
    // The link alone is operation 1 and open; the second model adds root flush (2), T.tmp (3 to 6)
    // and rename (7).
    files.link(at("T.DBF"), at("T.OLD"));
    CrashStates open = model();
    EXPECT_EQ(versions(open.at(1), "T.OLD"), (std::set<std::string>{kMissing, kOld}));
    files.flushFolder(dir.path());
    writeFile("T.tmp", kNew, /*flush=*/true);
    files.rename(at("T.tmp"), at("T.DBF"), false);
    CrashStates states = model();
    CrashPoint end = states.at(states.crashPoints() - 1);
    // The root flush made the link durable, so T.OLD keeps the old bytes whether or not the rename
    // survives.
    EXPECT_EQ(versions(end, "T.OLD"), std::set<std::string>{kOld});
    EXPECT_EQ(versions(end, "T.DBF"), (std::set<std::string>{kOld, kNew}));
    states.requireReplayMatches(readDiskState({dir.path()}));
}

TEST_F(CrashStatesTest, ADurableLinkKeepsTheFileItNamesEvenWhereThatFileWasNotFlushed) {
    // Operations: a and b (1, 2), root flushed (3), a/x written and flushed (4 to 7), link (8), b
    // flushed (9); a is never flushed.
    files.makeFolder(at("a"));
    files.makeFolder(at("b"));
    files.flushFolder(dir.path());
    writeFile("a/x", "x", /*flush=*/true);
    files.link(at("a/x"), at("b/y"));
    files.flushFolder(at("b"));
    CrashPoint end = model().at(9);
    EXPECT_EQ(versions(end, "b/y"), std::set<std::string>{"x"});
    // The create in a is still open, so a/x may be missing while b/y, durable, still names the
    // file.
    EXPECT_EQ(versions(end, "a/x"), (std::set<std::string>{kMissing, "x"}));
}

TEST_F(CrashStatesTest, ARemoveMayBeLostUntilItsFolderIsFlushed) {
    files.remove(at("T.DBF"));
    files.flushFolder(dir.path());
    CrashStates states = model();
    // At 1 the remove is open; at 2 the root flush has made it durable.
    EXPECT_EQ(versions(states.at(1), "T.DBF"), (std::set<std::string>{kOld, kMissing}));
    EXPECT_EQ(versions(states.at(2), "T.DBF"), std::set<std::string>{kMissing});
}

TEST_F(CrashStatesTest, AFileInAFolderThatIsLostIsLostWithIt) {
    // Operations: folder kept (1), its file (2 to 5), kept flushed (6); the root is not flushed,
    // so the folder's own creation stays open.
    files.makeFolder(at("kept"));
    writeFile("kept/T.DBF", kNew, /*flush=*/true);
    files.flushFolder(at("kept"));
    CrashStates states = model();
    CrashPoint point = states.at(states.crashPoints() - 1);
    EXPECT_EQ(versions(point, "kept/T.DBF"), (std::set<std::string>{kMissing, kNew}));
    // The file never shows without its folder: losing the folder loses the file too.
    for (const auto& s : point.states) {
        if (s.hasFile(at("kept/T.DBF"))) {
            EXPECT_TRUE(s.folders.count(at("kept")));
        }
    }
    files.flushFolder(dir.path());
    // states.crashPoints() was 7, so this is the new model's last point, after the root flush.
    EXPECT_EQ(versions(model().at(states.crashPoints()), "kept/T.DBF"), std::set<std::string>{kNew});
}

TEST_F(CrashStatesTest, OnWindowsARenameWrittenThroughMakesEveryEarlierNameDurable) {
    // Operations: T.tmp flushed (1 to 4), rename not written through (5), root flush, ignored here
    // (6), U.tmp unflushed (7 to 9).
    writeFile("T.tmp", kNew, /*flush=*/true);
    files.rename(at("T.tmp"), at("T.DBF"), false);
    files.flushFolder(dir.path());  // nothing on Windows
    writeFile("U.tmp", "u", /*flush=*/false);
    CrashStates states = model(CrashModel::windows);
    CrashPoint open = states.at(states.crashPoints() - 1);
    // With nothing written through, the rename stays open on Windows even after the folder flush.
    EXPECT_EQ(versions(open, "T.DBF"), (std::set<std::string>{kOld, kNew}));

    // A rename written through (10) makes itself and every earlier name operation durable.
    files.rename(at("U.tmp"), at("U.DBF"), true);
    CrashStates through = model(CrashModel::windows);
    CrashPoint end = through.at(through.crashPoints() - 1);
    EXPECT_EQ(versions(end, "T.DBF"), std::set<std::string>{kNew});
    EXPECT_EQ(versions(end, "T.tmp"), std::set<std::string>{kMissing});
    // The rename is durable, its file's bytes not: no flush went before it.
    EXPECT_EQ(versions(end, "U.DBF"), (std::set<std::string>{"u", ""}));
    EXPECT_EQ(end.openNames, 0u);
}

TEST_F(CrashStatesTest, NamesInLogOrderKeepOnlyPrefixes) {
    files.remove(at("T.DBF"));
    // Operations: remove (1), A written and flushed (2 to 5); the open names at 5 are the remove
    // and A's create.
    writeFile("A", "a", /*flush=*/true);
    CrashBounds inOrder;
    inOrder.namesInLogOrder = true;
    // Open: the remove, then the create: in order, the create never stays without the remove.
    CrashPoint point = model(CrashModel::windows, inOrder).at(5);
    // Prefixes: none, the remove, both: three states. Any subset adds A kept while T.DBF is still
    // there, making four.
    EXPECT_EQ(point.states.size(), 3u);
    for (const auto& s : point.states) EXPECT_FALSE(s.hasFile(at("A")) && s.hasFile(at("T.DBF")));
    EXPECT_EQ(model(CrashModel::windows).at(5).states.size(), 4u);
}

TEST_F(CrashStatesTest, ManyOpenNamesAreBoundedCountedAndTheSameEachTime) {
    // 14 removes exceed everySubsetUpTo (12), so the bounded choice applies.
    auto name = [](int i) { return std::string("f").append(std::to_string(i)); };
    for (int i = 0; i < 14; ++i) dir.write(name(i), "x");
    before = readDiskState({dir.path()});
    for (int i = 0; i < 14; ++i) files.remove(at(name(i)));
    CrashPoint all = model().at(14);
    EXPECT_EQ(all.openNames, 14u);
    EXPECT_EQ(all.states.size() + all.subsetsLeft, 16384u);  // each subset a state of its own
    // Lose at most two: 1 + 14 + 91; keep at most two: the same; of the 15 prefixes, the six
    // keeping 0, 1, 2, 12, 13 or 14 were counted already, leaving 9: 221 in all.
    EXPECT_EQ(all.states.size(), 1u + 14 + 91 + 1 + 14 + 91 + 9);

    CrashBounds small;
    small.maxStates = 50;
    CrashPoint capped = model(CrashModel::posix, small).at(14);
    EXPECT_EQ(capped.states.size(), 50u);
    // 221 built less the 50 kept: 171 cut off.
    EXPECT_EQ(capped.cutOff, all.states.size() - 50);
    // Built again, the same 50 states in the same order.
    EXPECT_EQ(capped.states, model(CrashModel::posix, small).at(14).states);
}

TEST_F(CrashStatesTest, TheReplayCheckNamesAFileWrittenAroundTheSeam) {
    writeFile("T.tmp", kNew, /*flush=*/true);
    files.rename(at("T.tmp"), at("T.DBF"), false);
    CrashStates states = model();
    // Passes first: the folder holds what the log replays to.
    states.requireReplayMatches(readDiskState({dir.path()}));
    for (const std::string& name : {std::string("INFORME.TXT"), std::string("T.DBF")}) {
        TempDir other;
        // A copy of the replayed end in another temporary folder, with one file added
        // (INFORME.TXT) or overwritten (T.DBF), read back and rebased onto dir so its paths match
        // the log's.
        materialize(rebased(states.everythingKept(states.crashPoints() - 1), {{dir.path(), other.path()}}));
        other.write(name, "around the seam");
        try {
            CrashStates(before, files.log(), CrashModel::posix)
                .requireReplayMatches(rebased(readDiskState({other.path()}), {{other.path(), dir.path()}}));
            ADD_FAILURE() << name << " not seen";
        } catch (const std::runtime_error& e) {
            // The message must name the file that differs.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST_F(CrashStatesTest, AnOperationOutsideTheFoldersTakenIsRefused) {
    TempDir other;
    PlainFiles elsewhere;
    RecordingFiles outside(elsewhere);
    // other is not among before's roots, so building the model must throw and name X.
    NativeFile f = outside.create(other / "X");
    outside.close(f, other / "X");
    try {
        CrashStates(before, outside.log(), CrashModel::posix);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("X"), std::string::npos) << e.what();
    }
}

TEST_F(CrashStatesTest, AStateWrittenToTheDiskReadsBackTheSame) {
    files.makeFolder(at("sub"));
    writeFile("sub/T.tmp", kNew, /*flush=*/false);
    // Operations: folder sub (1), sub/T.tmp unflushed (2 to 4), rename (5), nothing flushed; names
    // and cuts combine into more than four states.
    files.rename(at("sub/T.tmp"), at("sub/T.DBF"), false);
    CrashPoint point = model().at(5);
    ASSERT_GT(point.states.size(), 4u);
    TempDir other;
    for (const auto& state : point.states) {
        // Each state moves to one root below other, which materialize empties and rewrites, then
        // is read back and compared.
        DiskState moved = rebased(state, {{dir.path(), other.path() / "root"}});
        materialize(moved);
        DiskState read = readDiskState({other.path() / "root"});
        EXPECT_EQ(firstDifference(moved, read), "") << describe(moved);
    }
}

}  // namespace
}  // namespace tht::test
