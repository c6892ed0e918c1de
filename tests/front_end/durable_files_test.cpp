// Every file a run creates, replaces or removes goes through the durable
// operations, where the tests' doubles see it; and what those operations
// promise holds in a whole run: no table missing at any moment of a commit,
// no link in place of a file of ours followed, a folder we may not write
// told as that folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/durable_files.h"
#include "support/example_school.h"
#include "support/temp_dir.h"

namespace tht {
namespace {

namespace fs = std::filesystem;

// Passes every operation on to the system's and notes the names each touched;
// after each one, a check of the test's.
class Watcher final : public DurableFiles {
public:
    // Each path is noted as weakly_canonical makes it. That way it compares equal to the paths
    // snapshot takes of the same files, even where the folder is reached through a link or a
    // relative part.
    std::set<fs::path> touched;
    // Called after each create, rename, link and remove has been passed on. write, flush, close,
    // makeFolder and flushFolder never call it. It does nothing unless a test sets it.
    std::function<void(const char*)> afterEach = [](const char*) {};

    // The path is noted before the call, so a create that throws is still counted as touched. The
    // check runs only when the system's create has returned.
    NativeFile create(const fs::path& p) override {
        note(p);
        const NativeFile f = sys().create(p);
        afterEach("create");
        return f;
    }
    // write, flush and close note nothing: they act on a file that create opened, and create has
    // already noted its name.
    void write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) override {
        sys().write(file, p, offset, bytes);
    }
    void flush(NativeFile file, const fs::path& p) override { sys().flush(file, p); }
    void close(NativeFile file, const fs::path& p) override { sys().close(file, p); }
    // Both names are noted, the one left and the one taken, because a rename changes what each of
    // them holds.
    void rename(const fs::path& from, const fs::path& to, bool writeThrough) override {
        note(from);
        note(to);
        sys().rename(from, to, writeThrough);
        afterEach("rename");
    }
    // Only the new name is noted, since the existing file keeps its name and bytes. links counts
    // only the links the system made, not those it refused.
    bool link(const fs::path& existing, const fs::path& second) override {
        note(second);
        const bool linked = sys().link(existing, second);
        if (linked) ++links;
        afterEach("link");
        return linked;
    }
    void remove(const fs::path& p) override {
        note(p);
        sys().remove(p);
        afterEach("remove");
    }
    void makeFolder(const fs::path& p) override {
        note(p);
        sys().makeFolder(p);
    }
    // Counted but not noted, because flushing a folder changes no name in it. The first test wants
    // at least one of these in each run.
    void flushFolder(const fs::path& folder) override {
        ++folderFlushes;
        sys().flushFolder(folder);
    }
    int links = 0;
    int folderFlushes = 0;

private:
    // Every operation lands on the system's own implementation, so the files really change while
    // the watcher only looks.
    static DurableFiles& sys() { return systemDurableFiles(); }
    void note(const fs::path& p) { touched.insert(fs::weakly_canonical(p)); }
};

// Every file and folder under root with its content (empty for a folder).
std::map<fs::path, std::string> snapshot(const fs::path& root) {
    // Keyed by weakly_canonical paths so that they match the names Watcher::note keeps.
    std::map<fs::path, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path p = fs::weakly_canonical(entry.path());
        // A folder gets a fixed text in place of content. A folder made or removed then shows as
        // changed, while one that stays does not.
        all[p] = entry.is_directory() ? std::string("<carpeta>") : test::readBytes(entry.path());
    }
    return all;
}

// Lists names whose bytes differ, names that are new and names that are gone. For example, before
// {a:"1", b:"2"} and after {a:"1", b:"3", c:""} give b and c; a name only in before is added by
// the second loop.
std::vector<fs::path> changedNames(const std::map<fs::path, std::string>& before,
                                   const std::map<fs::path, std::string>& after) {
    std::vector<fs::path> changed;
    for (const auto& [p, bytes] : after)
        if (auto it = before.find(p); it == before.end() || it->second != bytes) changed.push_back(p);
    for (const auto& [p, bytes] : before)
        if (!after.contains(p)) changed.push_back(p);
    return changed;
}

using School = test::ExampleSchool;

TEST(DurableFiles, EveryNameARunChangesWentThroughThem) {
    School s;
    // The first export writes into an empty folder, the second replaces the set the first wrote,
    // and the import reads the timetable copied in just before it.
    for (const RunKind kind : {RunKind::Export, RunKind::Export, RunKind::Import}) {  // into nothing, over a set
        if (kind == RunKind::Import)  // Horalina's timetable, which an import reads
            fs::copy_file(fs::path(THT_SOURCE_DIR) / "examples" / "horalina" / "SOLUC.DBF", s.htemp / "SOLUC.DBF");
        Watcher watcher;
        const auto before = snapshot(s.dir.path());
        RunEnd end;
        {
            const DurableFilesInPlace inPlace(watcher);
            end = s.run(kind);
        }
        ASSERT_FALSE(end.error) << end.error->what();
        const auto changed = changedNames(before, snapshot(s.dir.path()));
        EXPECT_FALSE(changed.empty());
        // Every name that differs between the two snapshots must have been touched by one of the
        // noted operations. A file changed by any other means shows up here by its path.
        for (const fs::path& p : changed) EXPECT_TRUE(watcher.touched.contains(p)) << displayPath(p);
        EXPECT_GT(watcher.folderFlushes, 0);
    }
}

TEST(DurableFiles, NoTableIsMissingAtAnyMomentOfACommit) {
    School s;
    // The first export leaves a set of tables, so the second one has something to replace.
    ASSERT_FALSE(s.run(RunKind::Export).error);
    std::vector<fs::path> tables;
    for (const auto& entry : fs::directory_iterator(s.htemp))
        if (entry.path().extension() == ".DBF") tables.push_back(entry.path());
    // The six table names are taken from the folder listing, so the checks below use the names as
    // they stand on disk.
    ASSERT_EQ(tables.size(), 6u);
    Watcher watcher;
    int checks = 0;
    // Runs after each create, rename, link and remove of the second export, and each of the six
    // tables must exist at that moment. A commit that moved a table away before putting its new
    // one in place would fail here.
    watcher.afterEach = [&](const char* op) {
        ++checks;
        for (const fs::path& t : tables) EXPECT_TRUE(fs::exists(t)) << displayPath(t) << " after a " << op;
    };
    RunEnd end;
    {
        const DurableFilesInPlace inPlace(watcher);
        end = s.run(RunKind::Export);
    }
    ASSERT_FALSE(end.error) << end.error->what();
    ASSERT_TRUE(end.keptSet && !end.keptSet->empty());
    // More than twelve checks means more than two noted operations per table on average, for the
    // six tables.
    EXPECT_GT(checks, 12);
    // The old tables were kept by second names, not moved out of the way.
    EXPECT_GE(watcher.links, 6);
}

#ifndef _WIN32
TEST(DurableFiles, ALinkInPlaceOfAFileOfOursIsReplacedAsANameAndWhatItPointsToIsLeft) {
    School s;
    const fs::path report = s.htemp / "INFORME_TRANSHORALOTUXA.TXT";
    const fs::path journal = s.htemp / ".transhoralotuxa.journal";
    const fs::path outside = s.dir.write("fuera.txt", "de otro");
    const fs::path nowhere = s.dir / "creado-fuera.txt";
    const fs::path journalNowhere = s.dir / "diario-fuera";
    // Each case puts a symbolic link where the report or the journal goes. It points at an
    // existing outside file or at a path that does not exist.
    struct Case {
        const char* what;
        fs::path link, pointsTo;
    } cases[] = {
        {"the report to a file elsewhere", report, outside},
        {"the report dangling", report, nowhere},
        {"the journal dangling", journal, journalNowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the name that an earlier case or run left, because create_symlink fails if the
        // name already exists.
        fs::remove(c.link);
        fs::create_symlink(c.pointsTo, c.link);
        const RunEnd end = s.run(RunKind::Export);
        ASSERT_FALSE(end.error) << end.error->what();
        // The outside file keeps its bytes and the dangling targets are never created, so the run
        // wrote through none of the links.
        EXPECT_EQ(test::readBytes(outside), "de otro");
        EXPECT_FALSE(fs::exists(nowhere));
        EXPECT_FALSE(fs::exists(journalNowhere));
        EXPECT_FALSE(fs::is_symlink(c.link) && c.link == report);
        // symlink_status looks at the name itself rather than its target, so a regular file here
        // means the report was replaced as a name.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(report)));
        // After a completed run nothing stands under the journal's name, not even a link.
        EXPECT_FALSE(fs::exists(fs::symlink_status(journal)));
    }
}

TEST(DurableFiles, AHoralinaFolderWeMayNotWriteIsToldAsThatFolder) {
    // Root ignores the missing write bit, so the run would not fail and nothing could be checked.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes in a folder without write permission";
    School s;
    // Only the owner's write bit is removed, so the folder can still be listed and read.
    fs::permissions(s.htemp, fs::perms::owner_write, fs::perm_options::remove);
    const RunEnd end = s.run(RunKind::Export);
    // Restored before the assertions, so that a failing one still leaves a folder the temp dir can
    // remove.
    fs::permissions(s.htemp, fs::perms::owner_write, fs::perm_options::add);  // so the folder can go
    ASSERT_TRUE(end.error);
    EXPECT_TRUE(end.error->is(FileError::FolderUnwritable));
    EXPECT_EQ(std::string(end.error->what()),
              "No se puede escribir en la carpeta " + displayPath(s.htemp) + ": permiso denegado");
    // The folder is still empty after the failed run.
    EXPECT_TRUE(fs::is_empty(s.htemp));
}
#endif

}  // namespace
}  // namespace tht
