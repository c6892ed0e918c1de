// The run report as the secretary meets it: INFORME_TRANSHORALOTUXA.TXT after a
// real run of the command line on the example school, comprobar beside a
// filled Horalina folder, and a report that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "run/run_lock.h"
#include "store/commit_journal.h"
#include "platform/files.h"
#include "support/processes.h"
#include "support/temp_dir.h"

namespace tht {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

test::ProgramResult runCli(const Args& args, const fs::path& scratch) { return test::runProgram(THT_CLI, args, scratch); }

std::string text(const fs::path& p) { return displayPath(p); }

// The example school and an empty Horalina folder, in a fresh temporary folder.
struct ExampleRun {
    test::TempDir dir;
    fs::path tuxa = dir.path() / "escuela";
    fs::path htemp = dir.path() / "htemp";
    fs::path report = htemp / "INFORME_TRANSHORALOTUXA.TXT";
    std::string tuxaArgument = text(tuxa);  // the TUXA folder as the command line is given it

    ExampleRun() {
        fs::copy(fs::path(THT_SOURCE_DIR) / "examples" / "escuela", tuxa);
        fs::create_directories(htemp);
    }
    test::ProgramResult run(const std::string& verb, Args more = {}) const {
        Args args{verb, tuxaArgument, "--htemp", text(htemp), "--quiet"};
        args.insert(args.end(), more.begin(), more.end());
        return runCli(args, dir.path());
    }
    test::ProgramResult exportThenImport() const {
        if (const auto r = run("exportar"); r.code != 0) return r;
        fs::copy_file(fs::path(THT_SOURCE_DIR) / "examples" / "horalina" / "SOLUC.DBF", htemp / "SOLUC.DBF");
        return run("importar");
    }
};

// The report as Notepad shows it: the byte-order mark and CR LF taken off.
std::string reportText(const fs::path& file) {
    const std::string bytes = test::readBytes(file);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    std::string out;
    for (std::size_t i = 3; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line end without CR at byte " << i;
        }
        if (bytes[i] != '\r') out += bytes[i];
    }
    return out;
}

// Every line but those that tell which run it was, when, and what it kept.
std::string withoutRunAndDate(const std::string& report) {
    std::string out;
    std::size_t from = 0;
    while (from < report.size()) {
        std::size_t end = report.find('\n', from);
        end = end == std::string::npos ? report.size() : end + 1;
        const std::string_view line(report.data() + from, end - from);
        // A check replaces nothing, so it keeps nothing: the export's line of what it kept is not its,
        // and it says what the export would leave instead of what it did.
        if (!line.starts_with("Ejecución: ") && !line.starts_with("Fecha: ") &&
            !line.starts_with("Copia de lo reemplazado: ") && !line.starts_with("Resultado: ") &&
            !line.starts_with("Estado: "))
            out += line;
        from = end;
    }
    return out;
}

// Every file of a folder and its bytes; the lock file only by its name, as the
// lock that a test holds on it may keep it from being read.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = text(entry.path().filename());
        files[name] = name == kRunLockFile ? std::string() : test::readBytes(entry.path());
    }
    return files;
}

// The lines of a text, without their ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// The lines that differ between runs: the date and the two folders.
constexpr std::string_view kRunLines[] = {"Fecha: ", "Carpeta de TUXA: ", "Carpeta de Horalina: "};

TEST(RunReport, TheExampleGivesTheExpectedReportLineByLine) {
    for (const std::string verb : {"exportar", "importar"}) {
        SCOPED_TRACE(verb);
        ExampleRun example;
        // The TUXA folder given from where the program runs: the report names it whole.
        if (const fs::path relative = fs::relative(example.tuxa); !relative.empty())
            example.tuxaArgument = text(relative);
        const auto r = verb == "exportar" ? example.run("exportar") : example.exportThenImport();
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> got = linesOf(reportText(example.report));
        const std::vector<std::string> expected = linesOf(
            test::readBytes(fs::path(THT_SOURCE_DIR) / "tests" / "cli" / "example_reports" / (verb + ".txt")));
        for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
            const std::string& g = i < got.size() ? got[i] : "(no hay línea)";
            const std::string& e = i < expected.size() ? expected[i] : "(no hay línea)";
            const auto runLine = std::ranges::find_if(kRunLines, [&](std::string_view l) { return e.starts_with(l); });
            if (runLine != std::end(kRunLines)) EXPECT_TRUE(g.starts_with(*runLine)) << "line " << i + 1 << ": " << g;
            else EXPECT_EQ(g, e) << "line " << i + 1;
        }
        EXPECT_NE(std::ranges::find(got, "Carpeta de TUXA: " + text(fs::absolute(example.tuxa).lexically_normal())),
                  got.end());
        EXPECT_NE(std::ranges::find(got, "Carpeta de Horalina: " + text(example.htemp)), got.end());
    }
}

TEST(RunReport, ComprobarGivesTheExportsReportAndLeavesHoralinaUntouched) {
    const ExampleRun example;
    ASSERT_EQ(example.exportThenImport().code, 0);
    ASSERT_EQ(example.run("exportar").code, 0);
    const std::string exported = reportText(example.report);
    // Another run holds Horalina's folder: a check needs no lock on it.
    const RunLock held = RunLock::take(example.htemp, RunLock::Use::Alone);
    const auto before = folderBytes(example.htemp);

    const auto check = example.run("comprobar");
    EXPECT_EQ(check.code, 1) << check.err;
    EXPECT_EQ(withoutRunAndDate(check.out), withoutRunAndDate(exported));
    EXPECT_NE(check.out.find("Ejecución: comprobar"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("\nResultado: comprobado: no se ha cambiado nada en la carpeta de Horalina\n"
                             "Estado: una exportación dejaría 1 (transformado)\n"),
              std::string::npos)
        << check.out;
    const auto toFile = example.run("comprobar", {"--informe", text(example.dir.path() / "comprobado.txt")});
    EXPECT_EQ(toFile.code, 1);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(withoutRunAndDate(reportText(example.dir.path() / "comprobado.txt")), withoutRunAndDate(exported));

    EXPECT_TRUE(folderBytes(example.htemp) == before) << "Horalina's folder changed";
    // No status for Horalina: a check takes no --ini, and writes none by itself.
    EXPECT_EQ(example.run("comprobar", {"--ini", text(example.dir.path() / "h.ini")}).code, 64);
    EXPECT_FALSE(fs::exists(example.dir.path() / "h.ini"));
    for (const auto& entry : fs::directory_iterator(example.dir.path()))
        EXPECT_NE(entry.path().extension(), ".ini") << text(entry.path());
}

TEST(RunReport, ComprobarSaysWhenTheFolderHoldsAnInterruptedCommitAndChangesNothing) {
    const ExampleRun example;
    ASSERT_EQ(example.run("exportar").code, 0);
    // An export killed while its tables took their names: the journal is still there.
    fs::copy_file(example.htemp / "AULAT.DBF", example.htemp / ".tht-00000001.tmp");
    writeCommitJournal(example.htemp, {CommitJournal::Direction::Forward,
                                       {{example.htemp / ".tht-00000001.tmp", example.htemp / "AULAT.DBF", {}}}});
    const auto before = folderBytes(example.htemp);
    const auto check = example.run("comprobar");
    EXPECT_EQ(check.code, 1) << check.err;
    EXPECT_NE(check.out.find("\nResultado: comprobado: no se ha cambiado nada en la carpeta de Horalina\n"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("\nAvisos:\n  - " + text(example.htemp) + ": la carpeta de Horalina " +
                             text(example.htemp) + " tiene un cambio de tablas sin terminar"),
              std::string::npos)
        << check.out;
    EXPECT_TRUE(folderBytes(example.htemp) == before) << "a check finishes no commit";
}

TEST(RunReport, ARunRefusedBecauseTheFolderIsInUseLeavesTheReportOfTheRunThatHoldsIt) {
    const ExampleRun example;
    ASSERT_EQ(example.exportThenImport().code, 0);
    const std::string before = test::readBytes(example.report);
    // Another run is working in Horalina's folder; its report is the one to keep.
    const RunLock held = RunLock::take(example.htemp, RunLock::Use::Alone);
    for (const std::string verb : {"exportar", "importar"}) {
        SCOPED_TRACE(verb);
        const auto refused = example.run(verb);
        EXPECT_EQ(refused.code, 2) << refused.err;
        EXPECT_NE(refused.err.find("en uso"), std::string::npos) << refused.err;
        EXPECT_EQ(test::readBytes(example.report), before);
        // A report asked for by name is this run's own: it says why nothing was done.
        const fs::path own = example.dir.path() / (verb + ".txt");
        EXPECT_EQ(example.run(verb, {"--informe", text(own)}).code, 2);
        EXPECT_NE(reportText(own).find("Resultado: detenido"), std::string::npos) << reportText(own);
    }
}

TEST(RunReport, AReportThatCannotBeWrittenIsAWarningAndTheStatusStands) {
    const struct {
        std::string verb;
        int code;            // as with the report written
        std::string status;  // in the INI; empty: a check writes none
    } cases[] = {{"exportar", 0, "1"}, {"importar", 0, "1"}, {"comprobar", 1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        const ExampleRun example;
        if (c.verb == "importar") {
            ASSERT_EQ(example.exportThenImport().code, 0);
        }
        const fs::path blocked = example.dir.path() / "informe";
        fs::create_directories(blocked);  // a folder where the report should be
        const fs::path ini = example.dir.path() / "Horalina.ini";
        Args more{"--informe", text(blocked)};
        if (!c.status.empty()) more.insert(more.end(), {"--ini", text(ini)});
        const auto r = example.run(c.verb, more);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find("aviso: no se ha podido escribir el informe " + text(blocked)), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_directory(blocked));
        if (!c.status.empty()) {
            EXPECT_EQ(test::readBytes(ini), "[Transformadores]\r\nTransformado=" + c.status + "\r\n");
        }
    }
}

}  // namespace
}  // namespace tht
