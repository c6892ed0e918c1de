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

// Bounds that keep each kind of run to seconds, under Wine too: past 5 open
// name operations (a commit of six tables leaves about 20 open on POSIX)
// those that lose or keep at most two, and every prefix, are tried, and at
// most 32 states (16 on Windows) are built at one crash point.
CrashBounds bounds() {
    CrashBounds b;
#ifdef _WIN32
    b.maxStates = 16;  // each state costs about ten times as much under Wine
#else
    b.maxStates = 32;
#endif
    b.everySubsetUpTo = 5;
    return b;
}

// The proof's: enough to find what a flush taken out breaks.
CrashBounds fewer() {
    CrashBounds b;
    b.maxStates = 12;
    b.everySubsetUpTo = 3;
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

    // The run recorded, over the system's operations or inner's.
    RecordedRun recorded(RunKind kind, DurableFiles& inner = systemDurableFiles()) {
        RunFolders watched = folders;
        watched.timetable = kind == RunKind::Import;
        return record(watched, [&] { return through(kind); }, inner);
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
    constexpr std::size_t kRecoveries = 4;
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

// A kind of run: what the folders hold before it, and the run.
struct Kind {
    const char* name;
    void (*before)(School&);
    RunKind run;
    bool keeps;  // the run keeps the set it replaces
};

const Kind kKinds[] = {
    {"export over a full set",
     [](School& s) {
         s.through(RunKind::Export);
         s.anotherSchool();
     },
     RunKind::Export, true},
    {"export into an empty folder", [](School&) {}, RunKind::Export, false},
    {"import",
     [](School& s) {
         s.through(RunKind::Export);
         s.solution();
         s.through(RunKind::Import);
     },
     RunKind::Import, true},
    {"restore",
     [](School& s) {
         s.through(RunKind::Export);
         s.anotherSchool();
         s.through(RunKind::Export);
     },
     RunKind::Restore, true},
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class EveryKindOfRun : public ::testing::TestWithParam<Kind> {};

TEST_P(EveryKindOfRun, LeavesTheOldOrTheNewAfterACutAndTheNextRunStart) {
    const Kind& kind = GetParam();
    School s;
    kind.before(s);
    const RecordedRun run = s.recorded(kind.run);
    EXPECT_EQ(!run.keptSet.empty(), kind.keeps);
    exploreRunAndItsRecovery(kind.name, run);
}

INSTANTIATE_TEST_SUITE_P(CrashStates, EveryKindOfRun, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (*c != ' ') name += *c;
                             return name;
                         });

// The proof that the explorer finds what it is there to find: the export
// over a full set with one flush taken out of its log, each of which a
// violation follows under the model it matters in.
TEST(CrashStates, AFlushTakenOutOfTheLogIsFound) {
    School s;
    s.through(RunKind::Export);
    s.anotherSchool();
    const RecordedRun run = s.recorded(RunKind::Export);
    const FileLog& log = run.log;
    const fs::path journal = s.folders.htemp / ".transhoralotuxa.journal";
    const auto& ops = log.ops();
    const auto find = [&](std::size_t from, auto&& is) {
        for (std::size_t i = from; i < ops.size(); ++i)
            if (is(ops[i])) return i;
        throw std::runtime_error("not in the log");
    };
    const std::size_t journalNamed =
        find(0, [&](const FileOp& op) { return op.kind == FileOpKind::rename && op.target == journal; });
    const fs::path journalTemporary = ops[journalNamed].path;
    const std::size_t journalCreated =
        find(0, [&](const FileOp& op) { return op.kind == FileOpKind::create && op.path == journalTemporary; });
    const std::size_t journalFlushed =
        find(journalCreated, [&](const FileOp& op) { return op.kind == FileOpKind::flush && op.path == journalTemporary; });
    std::size_t beforeJournal = journalCreated;
    while (beforeJournal > 0 && !(ops[beforeJournal].kind == FileOpKind::flushFolder && ops[beforeJournal].path == s.folders.htemp))
        --beforeJournal;
    const std::size_t firstLink = find(journalNamed, [](const FileOp& op) { return op.kind == FileOpKind::link; });
    const std::size_t keptSetFlushed = find(firstLink, [&](const FileOp& op) {
        return op.kind == FileOpKind::flushFolder && op.path == run.keptSet;
    });
    const bool posix = kSystemModel == CrashModel::posix;
    struct Case {
        std::string what;
        std::size_t index;
        bool breaks;
    } cases[] = {
        {"the journal's own flush", journalFlushed, true},
        {"the flush of Horalina's folder before the journal", beforeJournal, posix},
        {"the flush of the kept set's folder after the links", keptSetFlushed, posix},
    };
    for (const Case& c : cases) {
        // Under the Windows model a folder flush does nothing: nothing to find there.
        if (!c.breaks && !posix) continue;
        SCOPED_TRACE(c.what);
        const Exploration e = explore(run, without(log, c.index), kSystemModel, fewer());
        print("without " + c.what + " (" + log.describe(c.index) + ")", e);
        for (const std::string& v : e.firstViolations) std::cout << "  " << v << "\n";
        if (c.breaks) {
            EXPECT_GT(e.violations, 0u);
        }
    }
}

// Passes every operation on to the system's, but makes no second name, as
// a file system without them (FAT, exFAT).
class NoLinks final : public DurableFiles {
public:
    NativeFile create(const fs::path& p) override { return sys().create(p); }
    void write(NativeFile file, const fs::path& p, std::uint64_t offset, std::string_view bytes) override {
        sys().write(file, p, offset, bytes);
    }
    void flush(NativeFile file, const fs::path& p) override { sys().flush(file, p); }
    void close(NativeFile file, const fs::path& p) override { sys().close(file, p); }
    void rename(const fs::path& from, const fs::path& to, bool writeThrough) override {
        sys().rename(from, to, writeThrough);
    }
    bool link(const fs::path&, const fs::path&) override { return false; }
    void remove(const fs::path& p) override { sys().remove(p); }
    void makeFolder(const fs::path& p) override { sys().makeFolder(p); }
    void flushFolder(const fs::path& folder) override { sys().flushFolder(folder); }

private:
    static DurableFiles& sys() { return systemDurableFiles(); }
};

// Without second names the old table is moved aside before the new one takes
// its name: for a while a table is missing, which the next run of ours puts
// right and Horalina, opening the folder before it, would not.
TEST(CrashStates, WithoutLinksATableIsMissingForAWhile) {
    School s;
    s.through(RunKind::Export);
    s.anotherSchool();
    NoLinks noLinks;
    RecordedRun run = s.recorded(RunKind::Export, noLinks);
    run.links = false;
    const Exploration e = explore(run, run.log, kSystemModel, bounds());
    print("export over a full set without links", e);
    const std::string window = std::string("crash explorer: without links a table is missing before recovery at ")
                                   .append(std::to_string(e.pointsWithMissing))
                                   .append(" of ")
                                   .append(std::to_string(e.crashPoints))
                                   .append(" crash points (")
                                   .append(std::to_string(e.firstMissing))
                                   .append(" to ")
                                   .append(std::to_string(e.lastMissing))
                                   .append(") and in ")
                                   .append(std::to_string(e.statesWithMissing))
                                   .append(" of ")
                                   .append(std::to_string(e.explored))
                                   .append(" states");
    std::cout << window << std::endl;
    ::testing::Test::RecordProperty("window without links", window);
    EXPECT_EQ(e.violations, 0u) << shown(e);
    EXPECT_GT(e.pointsWithMissing, 0u);
}

}  // namespace
}  // namespace tht::test
