// Every durable file operation of every kind of run failing in turn, with
// every failure that fits it: the run is recorded once to know its
// operations, then run again from the same files with the nth one failed.
//
// A failure before the commit is through leaves the old files whole, status
// 0, an error naming the file, and nothing of ours behind. A failure after it
// (tidying away what the commit set aside) leaves the new files whole and the
// run told as it ended. Nothing here needs root or a small disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "base/messages.h"
#include "platform/temporary_files.h"
#include "run/run_lock.h"
#include "store/commit_journal.h"
#include "support/example_school.h"
#include "support/failing_files.h"
#include "support/recording_files.h"

namespace tht {
namespace {

namespace fs = std::filesystem;
using test::ExampleSchool;
using test::Fault;
using test::FileOpKind;

constexpr std::string_view kReportName = "INFORME_TRANSHORALOTUXA.TXT";
const std::string kStatus0 = "[Transformadores]\r\nTransformado=0\r\n";

// Every file under the school's folders by its path there, with its content;
// the lock file, which stays by design, left out.
using Files = std::map<std::string, std::string>;
Files filesOf(const ExampleSchool& s) {
    Files all;
    for (const fs::path& root : {s.tuxa, s.htemp})
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().filename() == kRunLockFile) continue;
            const std::string name = e.path().lexically_relative(s.dir.path()).generic_string();
            all[name] = e.is_directory() ? std::string("<carpeta>") : test::readBytes(e.path());
        }
    return all;
}

// What a run of the kind replaces: Horalina's six tables, or the timetable.
Files precious(const ExampleSchool& s, bool timetable) {
    Files out;
    if (timetable) {
        const fs::path p = s.tuxa / "TUXA_HORARIO.TXT";
        out["TUXA_HORARIO.TXT"] = fs::exists(p) ? test::readBytes(p) : std::string("<ninguno>");
        return out;
    }
    for (const auto& e : fs::directory_iterator(s.htemp))
        if (e.path().extension() == ".DBF" && e.path().filename() != "SOLUC.DBF")
            out[e.path().filename().string()] = test::readBytes(e.path());
    return out;
}

// A kill in the middle of a commit: thrown by a double, past every handler of ours.
struct Killed : std::exception {
    const char* what() const noexcept override { return "killed"; }
};

class KillAtRename final : public DurableFiles {
public:
    explicit KillAtRename(int nth) : left_(nth) {}
    NativeFile create(const fs::path& p) override { return sys().create(p); }
    void write(NativeFile f, const fs::path& p, std::uint64_t at, std::string_view b) override { sys().write(f, p, at, b); }
    void flush(NativeFile f, const fs::path& p) override { sys().flush(f, p); }
    void close(NativeFile f, const fs::path& p) override { sys().close(f, p); }
    void rename(const fs::path& from, const fs::path& to, bool through) override {
        if (to.extension() == ".DBF" && --left_ == 0) throw Killed();
        sys().rename(from, to, through);
    }
    bool link(const fs::path& e, const fs::path& s) override { return sys().link(e, s); }
    void remove(const fs::path& p) override { sys().remove(p); }
    void makeFolder(const fs::path& p) override { sys().makeFolder(p); }
    void flushFolder(const fs::path& f) override { sys().flushFolder(f); }

private:
    static DurableFiles& sys() { return systemDurableFiles(); }
    int left_;
};

struct RunKindCase {
    const char* name;
    RunKind kind;
    bool timetable;  // the run replaces TUXA_HORARIO.TXT, not the tables
    // Brings a fresh school to where the run starts; gives the old set when
    // the files there are not one (a commit left half done).
    std::function<std::optional<Files>(ExampleSchool&)> setUp;
    RestoreOrder restore{};
};

void exported(ExampleSchool& s) { ASSERT_FALSE(s.run(RunKind::Export).error); }

const RunKindCase kRunKinds[] = {
    {"export over a full set", RunKind::Export, false,
     [](ExampleSchool& s) -> std::optional<Files> {
         exported(s);
         s.changeSchool();
         return std::nullopt;
     }},
    {"export into an empty folder", RunKind::Export, false, [](ExampleSchool&) -> std::optional<Files> { return {}; }},
    {"import over a timetable", RunKind::Import, true,
     [](ExampleSchool& s) -> std::optional<Files> {
         exported(s);
         fs::copy_file(fs::path(THT_SOURCE_DIR) / "examples" / "horalina" / "SOLUC.DBF", s.htemp / "SOLUC.DBF");
         EXPECT_FALSE(s.run(RunKind::Import).error);
         // Marked, so that the import that follows differs from it.
         s.writeTuxa("TUXA_HORARIO.TXT", test::readBytes(s.tuxa / "TUXA_HORARIO.TXT") + "first");
         return std::nullopt;
     }},
    {"restore", RunKind::Restore, false,
     [](ExampleSchool& s) -> std::optional<Files> {
         exported(s);
         s.changeSchool();
         exported(s);
         return std::nullopt;
     }},
    // The export after an export of another school was killed midway through
    // its commit: the run finishes that commit first (or undoes it), then
    // exports the same school again. Either school's set, whole, is right.
    {"recovery of an interrupted commit", RunKind::Export, false,
     [](ExampleSchool& s) -> std::optional<Files> {
         exported(s);
         const Files first = precious(s, false);
         s.changeSchool();
         KillAtRename kill(3);
         const DurableFilesInPlace inPlace(kill);
         const RunEnd end = s.run(RunKind::Export);
         EXPECT_TRUE(end.error && std::string(end.error->what()).find("killed") != std::string::npos);
         EXPECT_TRUE(hasCommitJournal(s.htemp));
         return first;
     }},
};

// Everything under from into to, which exists (fs::copy of a folder into an
// existing one fails in the Windows build's library).
void copyInto(const fs::path& from, const fs::path& to) {
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / e.path().lexically_relative(from);
        if (e.is_directory()) fs::create_directories(target);
        else fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
    }
}

// A school where a run of the kind starts: set up once, copied for each case.
struct Start {
    test::TempDir saved;
    std::optional<Files> oldSet;
    explicit Start(const RunKindCase& k) {
        ExampleSchool s;
        oldSet = k.setUp(s);
        copyInto(s.dir.path(), saved.path());
    }
    void into(ExampleSchool& s) const {
        fs::remove_all(s.tuxa);
        fs::remove_all(s.htemp);
        copyInto(saved.path(), s.dir.path());
    }
};

// The journal and the temporary files of ours under the school's folders.
std::vector<fs::path> leftovers(const ExampleSchool& s) {
    std::vector<fs::path> found;
    for (const fs::path& root : {s.tuxa, s.htemp})
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (isTemporaryName(e.path().filename().string()) || e.path().filename() == kCommitJournalFile)
                found.push_back(e.path());
    return found;
}

// How a case ended, for the count printed per kind of run.
enum class Ending { OldKept, StoppedAfterCommit, Completed, BeforeRecovery };

class RunFailures : public testing::TestWithParam<RunKindCase> {};

TEST_P(RunFailures, EachOperationFailingLeavesOneWholeSetAndTellsIt) {
    const RunKindCase& k = GetParam();
    const Start start(k);
    if (HasFailure()) return;

    // The run as it goes with nothing failing: its operations, and what it leaves.
    ExampleSchool clean;
    start.into(clean);
    test::RecordingFiles recorder(systemDurableFiles());
    RunEnd cleanEnd;
    {
        const DurableFilesInPlace inPlace(recorder);
        cleanEnd = clean.run(k.kind, k.restore);
    }
    ASSERT_FALSE(cleanEnd.error) << cleanEnd.error->what();
    const test::FileLog log = recorder.log();
    const Files newSet = precious(clean, k.timetable);
    const std::string cleanStatus = test::readBytes(clean.ini());

    std::map<Ending, int> endings;
    std::map<std::string, int> completedDespite;  // operations whose failure the run rides over
    int cases = 0;
    for (std::size_t index = 0; index < log.size(); ++index) {
        const test::FileOp& op = log.ops()[index];
        for (const Fault fault : test::faultsOf(op.kind)) {
            ++cases;
            std::ostringstream row;
            row << k.name << ", operation " << index << " (" << log.describe(index) << "), "
                << test::faultName(fault) << ": ";
            ExampleSchool s;
            start.into(s);
            const Files before = filesOf(s);
            const Files oldSet = start.oldSet ? *start.oldSet : precious(s, k.timetable);
            const std::string statusBefore = fs::exists(s.ini()) ? test::readBytes(s.ini()) : std::string();
            test::FailingFiles failing(index, fault);
            RunEnd end;
            {
                const DurableFilesInPlace inPlace(failing);
                end = s.run(k.kind, k.restore);
            }
            if (failing.failedKind() != op.kind) {
                ADD_FAILURE() << row.str() << "the run did not come to that operation";
                continue;
            }
            const fs::path failed = *failing.failed();
            const Files now = precious(s, k.timetable);
            // Every file as it was, but for the report of a stop.
            const std::string reportName =
                (s.htemp / std::string(kReportName)).lexically_relative(s.dir.path()).generic_string();
            Files after = filesOf(s);
            Files was = before;
            after.erase(reportName);
            was.erase(reportName);
            const bool isOld = now == oldSet || (start.oldSet && now == newSet);
            const std::string status = test::readBytes(s.ini());
            // The status file's own failure: it holds what it held, or as far as it got.
            const bool onStatusFile = failed == s.dir.path() || failed.parent_path() == s.dir.path();
            if (status.find("=1") != std::string::npos && now != newSet && !(onStatusFile && status == statusBefore))
                ADD_FAILURE() << row.str() << "status 1 without the new set whole";
            const std::optional<Error>& error = end.error ? end.error : end.statusError;
            const std::vector<fs::path> left = leftovers(s);
            if (!error) {
                ++endings[Ending::Completed];
                ++completedDespite[test::kindName(op.kind) + std::string(" ") +
                                   (isTemporaryName(op.path.filename().string()) ? std::string("of a temporary file")
                                                                                 : op.path.filename().string())];
                if (now != newSet) ADD_FAILURE() << row.str() << "completed, without the new set whole";
                // A folder not flushed may lose the new names in a power cut:
                // never told as done. One whose failure stopped an earlier
                // run's commit before it replaced anything is that commit
                // undone, told so, and this run's own commit flushed after it.
                const bool recoveryUndone = std::ranges::any_of(end.reports, [](const TableReport& r) {
                    return std::ranges::find(r.warnings, msg::warn::commitUndone()) != r.warnings.end();
                });
                if (op.kind == FileOpKind::flushFolder && !recoveryUndone)
                    ADD_FAILURE() << row.str() << "completed, not safe on the disk";
                if (status != cleanStatus) ADD_FAILURE() << row.str() << "completed with the status " << status;
            } else {
                const std::string message = error->what();
                // The error names the file: the one the operation was on (a
                // link's file, whose second name was refused), or, for a
                // temporary file or the lock, the folder it is in.
                std::vector<fs::path> named = failing.allFailed();
                named.push_back(s.dir.path() / op.path.lexically_relative(clean.dir.path()));
                for (const fs::path& p : failing.allFailed())
                    if (isTemporaryName(p.filename().string()) || p.filename() == kRunLockFile)
                        named.push_back(p.parent_path());
                if (std::ranges::none_of(named, [&](const fs::path& p) {
                        return message.find(displayPath(p)) != std::string::npos;
                    }) || !message.starts_with("No se puede"))
                    ADD_FAILURE() << row.str() << "the message does not name " << displayPath(failed) << ": " << message;
                if (message.find(test::causeOf(fault)) == std::string::npos)
                    ADD_FAILURE() << row.str() << "the message does not give the cause: " << message;
                if (onStatusFile ? status != statusBefore && status != kStatus0 && status != cleanStatus
                                 : status != kStatus0)
                    ADD_FAILURE() << row.str() << "stopped with the status " << status;
                if (start.oldSet && after == was) {
                    // Stopped before it came to the commit left unfinished: that
                    // is still there, journal and all, for the next run.
                    ++endings[Ending::BeforeRecovery];
                } else if (isOld) {
                    ++endings[Ending::OldKept];
                    if (left.empty() && !start.oldSet) {
                        for (const auto& [name, bytes] : after)
                            if (!was.contains(name) || was.at(name) != bytes)
                                ADD_FAILURE() << row.str() << "changed " << name;
                        for (const auto& [name, bytes] : was)
                            if (!after.contains(name)) ADD_FAILURE() << row.str() << "removed " << name;
                    }
                } else if (now == newSet) {
                    // Only a commit through whose folder could not be flushed
                    // stops with the new files, and it says so.
                    ++endings[Ending::StoppedAfterCommit];
                    if (!error->is(FileError::ReplacedNotDurable) && !onStatusFile)
                        ADD_FAILURE() << row.str() << "the new set is in place, but the run says: " << message;
                    const fs::path report = s.htemp / std::string(kReportName);
                    if (fs::exists(report) && test::readBytes(report).find("no se ha reemplazado nada") != std::string::npos)
                        ADD_FAILURE() << row.str() << "the new set is in place, but the report says nothing was replaced";
                } else {
                    ADD_FAILURE() << row.str() << "neither the old set nor the new one is whole: " << message;
                }
            }
            // What a failure after the commit leaves of ours, the next run removes.
            if (!left.empty()) {
                if (isOld && error && now != newSet && !(start.oldSet && after == was))
                    for (const fs::path& p : left) ADD_FAILURE() << row.str() << "left " << displayPath(p);
                const RunEnd next = s.run(k.kind == RunKind::Import ? RunKind::Import : RunKind::Export);
                if (next.error) ADD_FAILURE() << row.str() << "the next run stopped: " << next.error->what();
                // The next process takes this one's temporaries for stale.
                for (const fs::path& root : {s.tuxa, s.htemp})
                    removeStaleTemporaries(root, std::chrono::system_clock::now() + std::chrono::seconds(1));
                for (const fs::path& p : leftovers(s))
                    ADD_FAILURE() << row.str() << "left " << displayPath(p) << ", even after the next run";
            }
        }
    }
    std::cout << k.name << ": " << log.size() << " operations, " << cases << " cases: " << endings[Ending::OldKept]
              << " stopped with the old set, " << endings[Ending::StoppedAfterCommit]
              << " stopped after the commit with the new set, " << endings[Ending::Completed]
              << " completed with the new set";
    if (start.oldSet) std::cout << ", " << endings[Ending::BeforeRecovery] << " stopped before the recovery";
    std::cout << "\n";
    for (const auto& [what, n] : completedDespite) std::cout << "  completed despite a failed " << what << " (" << n << ")\n";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfRun, RunFailures, testing::ValuesIn(kRunKinds),
                         [](const testing::TestParamInfo<RunKindCase>& info) {
                             std::string name;
                             for (const char c : std::string_view(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace tht
