/*
 * Runs the whole export against folders in unusual states and checks the outcome, the messages
 * shown, the status left in estado and the reports. The cases are a TUXA folder that does not
 * exist, one with no input files, and a commit journal left by an interrupted run. They also cover
 * a tables folder that is really a file and one that must be created. Recovery from the journal
 * happens even when no step has a file to read, and it adds a seventh report beside the six steps.
 */
#include <gtest/gtest.h>

#include "export/value_error.h"
#include "store/table_error.h"
#include "run/run_report.h"
#include "export/export_run.h"
#include "platform/error.h"
#include "store/commit_journal.h"
#include "support/tuxa_builder.h"
#include "text/tuxa_files.h"

namespace tht {
namespace {

TEST(Exportar, MissingFolderChangesNothing) {
    // modo 2 stands for the command line, which sets estado to -1 when the folder is missing;
    // interactive use leaves it at 0. In both modes no report is made.
    for (int modo : {0, 2}) {
        test::RunFixture f;
        f.ctx.mode = modo == 2 ? InvocationMode::CommandLine : InvocationMode::Interactive;
        f.ctx.dirTxt = makeDirTxt((f.dir / "no-such-folder").string());
        EXPECT_EQ(f.exportar(), RunOutcome::FolderMissing);
        EXPECT_EQ(f.sink.messages, std::vector<std::string>{"No existe la carpeta"});
        EXPECT_EQ(f.estado, modo == 2 ? -1 : 0);
        EXPECT_TRUE(f.reports.empty());
    }
}

// Each step whose input is absent says so in step order, and the run still completes. It ends with
// Proceso finalizado, sets estado to -1 and keeps one report per step, six in all.
TEST(Exportar, EmptyFolderShowsEveryMissingFileInStepOrder) {
    test::RunFixture f;
    EXPECT_EQ(f.exportar(), RunOutcome::Completed);
    const std::vector<std::string> expected = {
        "No existe archivo de asignaturas (TUXA_ASIGNAT.TXT)", "No existe archivo de profesores (TUXA_PROF.TXT)",
        "No existe archivo de aulas (TUXA_AULAS.TXT)",         "No existe archivo de grupos (TUXA_GRUPO.TXT)",
        "No existe archivo de grupos (TUXA_ASIGNATGRUPO.TXT)", "No existe archivo de grupos (TUXA_SESIONES.TXT)",
        "Proceso finalizado"};
    EXPECT_EQ(f.sink.messages, expected);
    EXPECT_EQ(f.estado, -1);
    EXPECT_EQ(f.reports.size(), 6u);
}

TEST(Exportar, ACommitAnEarlierRunLeftHalfDoneIsPutRightAndSaidInTheSummary) {
    // The journal lists the temp file, AULAT.DBF and a second temp path. Forward must end with the
    // new bytes in AULAT.DBF and Back with the old ones, and in both cases the journal file must
    // be gone afterwards.
    for (auto direction : {CommitJournal::Direction::Forward, CommitJournal::Direction::Back}) {
        const bool forward = direction == CommitJournal::Direction::Forward;
        test::RunFixture f;
        std::filesystem::create_directories(f.htemp);
        f.dir.write("htemp/AULAT.DBF", "old");
        f.dir.write("htemp/.tht-00000001.tmp", "new");
        writeCommitJournal(f.htemp, {direction, {{f.htemp / ".tht-00000001.tmp", f.htemp / "AULAT.DBF",
                                                  f.htemp / ".tht-00000002.tmp"}}});
        EXPECT_EQ(f.exportar(), RunOutcome::Completed);  // no TUXA file: the tables stay
        EXPECT_EQ(test::readBytes(f.htemp / "AULAT.DBF"), forward ? "new" : "old");
        EXPECT_FALSE(std::filesystem::exists(f.htemp / std::string(kCommitJournalFile)));
        ASSERT_EQ(f.reports.size(), 7u);
        const std::string htemp = displayPath(f.htemp);
        const std::string summary = formatSummary(f.reports);
        // A commit finished is a note, no problem; one undone lost that run's work: a warning.
        EXPECT_EQ(summary.substr(0, summary.find('\n', summary.find('\n') + 1) + 1),
                  htemp + ":\n  " + (forward ? "nota" : "aviso") +
                      ": una ejecución anterior se detuvo mientras cambiaba las tablas: " +
                      (forward ? "se ha completado el cambio\n" : "se han restaurado las tablas anteriores\n"));
        // The report tells it among the notes or warnings, not as a table read and written.
        RunResult result;
        result.reports = f.reports;
        const std::string report = formatRunReport({}, result);
        const std::string section = forward ? "\nNotas:\n" : "\nAvisos:\n";
        EXPECT_NE(report.find(section + "  - " + htemp + ": una ejecución anterior se detuvo"), std::string::npos)
            << report;
        // The recovery must not appear as a line naming the folder the way a table is named.
        EXPECT_EQ(report.find("\n  " + htemp + ": "), std::string::npos) << report;
        // Only a rolled-back commit counts as a problem.
        EXPECT_EQ(problemsOf(result).any(), !forward);
    }
}

TEST(Exportar, AHoralinaFolderThatCannotBeMadeMattersOnlyToAStepThatWrites) {
    test::RunFixture f;
    // htemp names a file, so the folder cannot be created. With no input files no step writes, and
    // the run completes with estado -1.
    f.ctx.htemp = f.dir.write("not-a-folder", "x");
    EXPECT_EQ(f.exportar(), RunOutcome::Completed);  // no input file: no table to write
    EXPECT_EQ(f.estado, -1);
    // An empty tuxa_prof.txt makes the professors step write PROFT, which throws FolderMissing.
    // estado is reset first, so the check shows that the stopped run leaves it at 0.
    f.writeTuxa("tuxa_prof.txt", test::tuxaFile("TUXA_PROF.TXT", {}));
    f.estado = 0;
    try {
        f.exportar();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.kindOf<TableError>(), TableError::FolderMissing);
        EXPECT_EQ(f.estado, 0) << "a stopped run replaced nothing and says so";
    }
}

TEST(Exportar, CreatesTheHoralinaFolderAndSetsStatusOne) {
    test::RunFixture f;
    f.ctx.htemp = f.dir / "new" / "HTEMP";
    // Every TUXA file except the activities one is written with its tag and no data lines, so
    // every step writes an empty table.
    for (const TuxaFile* file : tuxa::all)
        if (file != &tuxa::actividades)
            f.writeTuxa(file->fileName, test::tuxaFile(std::string(file->tag.begin(), file->tag.end()), {}));
    EXPECT_EQ(f.exportar(), RunOutcome::Completed);
    EXPECT_EQ(f.sink.messages, std::vector<std::string>{"Proceso finalizado"});
    EXPECT_EQ(f.estado, 1);
    for (const char* table : {"ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"}) {
        const std::string header = test::readBytes(f.ctx.htemp / (std::string(table) + ".DBF")).substr(0, 4);
        // In a DBF header, byte 1 holds the year minus 1900 and bytes 2 and 3 the month and day:
        // 124, 12 and 9.
        EXPECT_EQ(header.substr(1), std::string({124, 12, 9})) << table << ": dated by the run's clock, 2024-12-09";
    }
}

}  // namespace
}  // namespace tht
