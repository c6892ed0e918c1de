// Every state a power cut may leave during each kind of run, and during the
// recovery that the next run makes of one, taken through the start of the
// next run: the set all old or all new, the status never 1 over less, the
// timetable and the report whole, the old set kept, nothing of ours left.
// Each kind prints its crash points, states and violations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "front_end/run_driver.h"
#include "platform/durable_files.h"
#include "run/crash_explorer.h"
#include "support/temp_dir.h"
#include "support/tuxa_builder.h"

namespace tht::test {
namespace {

namespace fs = std::filesystem;

// Bounds that keep each kind of run to seconds, under Wine too: past 12 open
// name operations (a commit of six tables leaves about 20 open on POSIX)
// those that lose or keep at most two, and every prefix, are tried.
CrashBounds bounds() {
    CrashBounds b;
    b.maxStates = 64;
    b.everySubsetUpTo = 6;
    return b;
}

// The example school in a TUXA folder, Horalina's folder beside it and the
// status file above both, every run a day after the one before.
struct School {
    School() {
        fs::create_directories(folders.tuxa);
        fs::create_directories(folders.htemp);
        for (const auto& entry : fs::directory_iterator(fs::path(THT_SOURCE_DIR) / "examples" / "escuela"))
            fs::copy_file(entry.path(), folders.tuxa / entry.path().filename());
    }

    RunEnd run(RunKind kind) {
        RunDriver driver({.mode = InvocationMode::CommandLine,
                          .htemp = folders.htemp,
                          .statusFile = folders.ini,
                          .clock = [this] { return when; }});
        RunOrder order;
        order.kind = kind;
        order.folder = folders.tuxa.string();
        order.messages = &sink;
        const RunEnd end = driver.runOnce(order);
        ++when.day;  // the tables' headers carry the date: every table of a new set differs
        return end;
    }

    // The run, which must go through, and the set it kept.
    fs::path through(RunKind kind) {
        const RunEnd end = run(kind);
        if (end.error) throw std::runtime_error(end.error->what());
        return end.keptSet.value_or(fs::path());
    }

    // Another school in the TUXA folder, so that a new set differs from the old.
    void anotherSchool() const {
        for (const auto& entry : fs::directory_iterator(folders.tuxa)) {
            if (!entry.is_regular_file() || upperName(entry.path()).rfind("TUXA_", 0) != 0) continue;
            if (upperName(entry.path()) == "TUXA_HORARIO.TXT") continue;
            std::string bytes = readBytes(entry.path());
            for (std::size_t at = bytes.find("Aula"); at != std::string::npos; at = bytes.find("Aula", at + 1))
                bytes[at] = 'B';
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
        }
    }

    // Horalina's timetable, which an import reads.
    void solution() const {
        fs::copy_file(fs::path(THT_SOURCE_DIR) / "examples" / "horalina" / "SOLUC.DBF", folders.htemp / "SOLUC.DBF");
    }

    static std::string upperName(const fs::path& p) {
        std::string name = p.filename().string();
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return name;
    }

    TempDir dir;
    RunFolders folders{.root = dir.path().lexically_normal(),
                       .htemp = (dir / "htemp").lexically_normal(),
                       .tuxa = (dir / "tuxa").lexically_normal(),
                       .ini = (dir / "Horalina.ini").lexically_normal()};
    RecordingSink sink;
    LocalDateTime when{2024, 12, 9, 8, 0, 0};
};

void print(const std::string& kind, const Exploration& e) {
    std::cout << e.line(kind) << std::endl;
    ::testing::Test::RecordProperty(kind, e.line(kind));
}

std::string shown(const Exploration& e) {
    std::string text;
    for (const std::string& v : e.firstViolations) text.append("  ").append(v).append("\n");
    return text;
}

// The run's states, then recovery cut at each of its points from a spread of
// the crashed states that hold a journal.
void exploreRunAndItsRecovery(const std::string& kind, const RecordedRun& run) {
    const Exploration e = explore(run, run.log, kSystemModel, bounds());
    print(kind, e);
    EXPECT_EQ(e.violations, 0u) << shown(e);
    EXPECT_GT(e.crashPoints, 10u);

    if (e.withJournal.empty()) return;
    Exploration total;
    constexpr std::size_t kRecoveries = 6;
    const std::size_t step = std::max<std::size_t>(1, e.withJournal.size() / kRecoveries);
    std::size_t recoveries = 0;
    for (std::size_t i = 0; i < e.withJournal.size() && recoveries < kRecoveries; i += step, ++recoveries) {
        const RecordedRun recovery = recordRecovery(run, e.withJournal[i].state);
        const Exploration r = explore(recovery, recovery.log, kSystemModel, bounds());
        total.crashPoints += r.crashPoints;
        total.built += r.built;
        total.explored += r.explored;
        total.notTried += r.notTried;
        total.violations += r.violations;
        for (const std::string& v : r.firstViolations)
            if (total.firstViolations.size() < 6) total.firstViolations.push_back(v);
    }
    const std::string what = "recovery of " + kind + " (" + std::to_string(recoveries) + " of " +
                             std::to_string(e.withJournal.size()) + " crashed states with a journal)";
    print(what, total);
    EXPECT_EQ(total.violations, 0u) << shown(total);
}

TEST(CrashStates, ExportOverAFullSet) {
    School s;
    s.through(RunKind::Export);
    s.anotherSchool();
    const RecordedRun run = record(s.folders, [&] { return s.through(RunKind::Export); });
    ASSERT_FALSE(run.keptSet.empty());
    exploreRunAndItsRecovery("export over a full set", run);
}

TEST(CrashStates, ExportIntoAnEmptyFolder) {
    School s;
    const RecordedRun run = record(s.folders, [&] { return s.through(RunKind::Export); });
    exploreRunAndItsRecovery("export into an empty folder", run);
}

TEST(CrashStates, Import) {
    School s;
    s.through(RunKind::Export);
    s.solution();
    s.through(RunKind::Import);
    RunFolders timetable = s.folders;
    timetable.timetable = true;
    const RecordedRun run = record(timetable, [&] { return s.through(RunKind::Import); });
    ASSERT_FALSE(run.keptSet.empty());
    exploreRunAndItsRecovery("import", run);
}

TEST(CrashStates, Restore) {
    School s;
    s.through(RunKind::Export);
    s.anotherSchool();
    s.through(RunKind::Export);
    const RecordedRun run = record(s.folders, [&] { return s.through(RunKind::Restore); });
    ASSERT_FALSE(run.keptSet.empty());
    exploreRunAndItsRecovery("restore", run);
}

}  // namespace
}  // namespace tht::test
