// What the window's restore lists of the kept sets: their order, their date,
// where their data came from and what they hold, read from the sets as runs
// leave them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "front_end/kept_set_list.h"
#include "run/run_report.h"
#include "store/kept_sets.h"
#include "store/table.h"
#include "support/temp_dir.h"

namespace tht {
namespace {

namespace fs = std::filesystem;

// A temp folder holding a Horalina folder and a TUXA folder, with helpers that build kept sets in
// them in the shape runs leave them.
struct Folders {
    test::TempDir dir;
    fs::path htemp = dir / "HTEMP", tuxa = dir / "escuela";

    // A set of Horalina's folder with tables of these records each.
    fs::path tables(const std::string& name, std::vector<std::pair<std::string, int>> counts) const {
        // Each set is a folder named by its time under keptSetsFolder of the Horalina folder;
        // create_directories accepts one that already exists.
        const fs::path set = keptSetsFolder(htemp) / name;
        fs::create_directories(set);
        for (const auto& [table, records] : counts) {
            // One string field COD of width 10. Record i gets the code C followed by i, so a table
            // of n records holds C0 to C(n-1), each appended and posted in turn.
            Table t = Table::create(set, table, {{"COD", FieldType::String, 10}});
            for (int i = 0; i < records; ++i) {
                t.append();
                std::string code = "C";
                code += std::to_string(i);
                t.writeString(t.field("COD"), code);
                t.post();
            }
            t.close();
        }
        return set;
    }
    // The report kept with a set, as a run writes it: a byte-order mark, CR LF.
    static void report(const fs::path& set, const std::string& run, const std::string& extra) {
        // Binary mode writes the byte-order mark and the CR LF endings exactly as given.
        std::ofstream(set / "INFORME_TRANSHORALOTUXA.TXT", std::ios::binary)
            << "\xEF\xBB\xBFINFORME DE TRANSHORALOTUXA\r\n\r\nEjecución: " << run << "\r\nFecha: 02/09/2024 08:30\r\n"
            << extra << "Resultado: completado\r\n";
    }
    void timetable(const std::string& name, int classes) const {
        const fs::path set = keptSetsFolder(tuxa) / name;
        fs::create_directories(set);
        // Wraps the lines between one starting with 0 and one starting with 9, with one line
        // starting with 1 per class. Three such lines are expected to list as 3 clases.
        std::string text = "0TUXA_HORARIO.TXT\r\n";
        for (int i = 0; i < classes; ++i) text += "1L1  P1  1ESOA     T01 MAT                 A14       \r\n";
        std::ofstream(set / "TUXA_HORARIO.TXT", std::ios::binary) << text << "9TUXA_HORARIO.TXT\r\n";
    }
};

// The run name as an export's report writes it; the import and restore cases below pass their own.
constexpr const char* kExport = "exportar (de TUXA a Horalina)";

TEST(KeptSetList, ListsEachSetNewestFirstWithItsDateOriginAndRecords) {
    struct Case {
        const char* name;
        std::function<void(const Folders&)> make;
        std::vector<std::string> lines;  // newest first
        std::string firstDetails;
    };
    // A TUXA path that appears only inside report and origin text and is never opened.
    const std::string escuela = "/srv/tuxa/escuela";
    const Case cases[] = {
        {"none", [](const Folders&) {}, {}, ""},
        {"one, with its export's report",
         [&](const Folders& f) {
             Folders::report(f.tables("2024-09-02 08.30.00", {{"ASIGNOMT", 2}, {"PROFT", 3}}), kExport,
                             "Carpeta de TUXA: " + escuela + "\r\n");
         },
         {"02/09/2024 08:30:00 - tablas de Horalina - de /srv/tuxa/escuela - 2 tablas, 5 registros"},
         "ASIGNOMT: 2 registros\nPROFT: 3 registros"},
        {"several, two in one second, and a timetable of the TUXA folder",
         [&](const Folders& f) {
             // Three sets of one second differ only by their suffix. The expected order puts (10)
             // before (2) before none, so the suffix is read as a number: compared as text, (2)
             // would sort above (10).
             f.tables("2024-09-02 08.30.00", {{"PROFT", 1}});
             f.tables("2024-09-02 08.30.00 (2)", {{"PROFT", 2}});
             f.tables("2024-09-02 08.30.00 (10)", {{"PROFT", 10}});
             f.tables("2023-06-30 14.05.09", {{"PROFT", 0}});
             // A timetable kept in the TUXA folder is listed among Horalina's sets by its time,
             // and its line names that folder, which is written in place of {tuxa} below.
             f.timetable("2024-01-15 10.00.00", 3);
         },
         {"02/09/2024 08:30:00 (10) - tablas de Horalina - carpeta de TUXA desconocida - 1 tabla, 10 registros",
          "02/09/2024 08:30:00 (2) - tablas de Horalina - carpeta de TUXA desconocida - 1 tabla, 2 registros",
          "02/09/2024 08:30:00 - tablas de Horalina - carpeta de TUXA desconocida - 1 tabla, 1 registro",
          "15/01/2024 10:00:00 - horario TUXA_HORARIO.TXT - de {tuxa} - 3 clases",
          "30/06/2023 14:05:09 - tablas de Horalina - carpeta de TUXA desconocida - 1 tabla, 0 registros"},
         "PROFT: 10 registros"},
        // The report kept is the last run's: one of an import names no folder the tables came from.
        {"with an import's report",
         [&](const Folders& f) {
             Folders::report(f.tables("2024-09-02 08.30.00", {{"PROFT", 1}}), "importar (de Horalina a TUXA)",
                             "Carpeta de TUXA: " + escuela + "\r\n");
         },
         {"02/09/2024 08:30:00 - tablas de Horalina - carpeta de TUXA desconocida - 1 tabla, 1 registro"},
         "PROFT: 1 registro"},
        // The file their export wrote beside them says it first, whatever report went with them.
        {"with the file of where they came from, beside an import's report",
         [&](const Folders& f) {
             const fs::path set = f.tables("2024-09-02 08.30.00", {{"PROFT", 1}});
             Folders::report(set, "importar (de Horalina a TUXA)", "Carpeta de TUXA: /srv/tuxa/otra\r\n");
             // The origin file's folder wins over the /srv/tuxa/otra named in the import's report,
             // as the expected line shows.
             std::ofstream(set / "ORIGEN_TRANSHORALOTUXA.TXT", std::ios::binary)
                 << reportFileBytes(formatTablesOrigin(escuela, {2024, 9, 1, 18, 0, 0}));
         },
         {"02/09/2024 08:30:00 - tablas de Horalina - de /srv/tuxa/escuela - 1 tabla, 1 registro"},
         "PROFT: 1 registro"},
        {"brought back by a restore",
         [&](const Folders& f) {
             // A restore's report names the set it brought back, and the time in that folder's
             // name is shown as the date of the copy restored.
             Folders::report(f.tables("2024-09-02 08.30.00", {{"PROFT", 1}}), "restaurar (devuelve una copia guardada)",
                             "Copia restaurada: /x/HTEMP/transHoraloTuxa copias/2024-08-01 09.00.00\r\n");
         },
         {"02/09/2024 08:30:00 - tablas de Horalina - restaurada de la copia del 01/08/2024 09:00:00 - 1 tabla, "
          "1 registro"},
         "PROFT: 1 registro"},
        // The six tables in the order the export writes them, whatever their names' letter case.
        {"the six tables and a damaged one",
         [&](const Folders& f) {
             // Three tables are made and a fourth, in lower case, holds text that is not a table.
             // That gives 4 tables and 4+5+1 = 10 records with one unreadable, and the details
             // list them in the export's order with upper-case names.
             const fs::path set = f.tables("2024-09-02 08.30.00", {{"DIASHORAST", 4}, {"ASIGT", 5}, {"AULAT", 1}});
             std::ofstream(set / "grupost.dbf", std::ios::binary) << "no es una tabla";
         },
         {"02/09/2024 08:30:00 - tablas de Horalina - carpeta de TUXA desconocida - 4 tablas, 10 registros "
          "(1 tabla ilegible)"},
         "AULAT: 1 registro\nGRUPOST: no se puede leer ("},
    };
    for (const Case& c : cases) {
        Folders f;
        // Both folders exist in every case, even where no set is made.
        fs::create_directories(f.htemp);
        fs::create_directories(f.tuxa);
        c.make(f);
        const std::vector<KeptSetEntry> entries = keptSetEntries(f.htemp, f.tuxa);
        std::vector<std::string> lines;
        for (const KeptSetEntry& e : entries) lines.push_back(e.line);
        std::vector<std::string> expected = c.lines;
        // {tuxa} stands for the temp TUXA folder, known only once the folder exists; 6 is the
        // length of "{tuxa}".
        for (std::string& line : expected)
            if (const auto at = line.find("{tuxa}"); at != std::string::npos) line.replace(at, 6, f.tuxa.string());
        EXPECT_EQ(lines, expected) << c.name;
        if (!entries.empty()) {
            // Only the start of the newest entry's details is compared, because a damaged table's
            // message goes on with a cause the test does not fix.
            EXPECT_TRUE(entries.front().details.starts_with(c.firstDetails)) << c.name << ": " << entries.front().details;
            // The timetable flag must match the line, true exactly when the line names
            // TUXA_HORARIO.
            for (const KeptSetEntry& e : entries)
                EXPECT_EQ(e.timetable, e.line.find("TUXA_HORARIO") != std::string::npos) << c.name;
        }
    }
}

// The name handed to the restore is the set's folder, and in a TUXA folder
// that is Horalina's too, each kind of set is listed as what it holds.
TEST(KeptSetList, NamesTheSetAsTheRestoreFindsItAndTellsKindsApartInOneFolder) {
    Folders f;
    fs::create_directories(f.htemp);
    f.tables("2024-09-02 08.30.00", {{"PROFT", 2}});
    const fs::path timetable = keptSetsFolder(f.htemp) / "2024-09-03 08.30.00";
    fs::create_directories(timetable);
    // A timetable set kept in the Horalina folder itself, a day after the tables' set, with a
    // single class line.
    std::ofstream(timetable / "TUXA_HORARIO.TXT", std::ios::binary) << "0X\r\n1A\r\n9X\r\n";
    // The same folder is passed as both Horalina's and TUXA's, so sets of both kinds share one
    // kept-sets folder.
    const std::vector<KeptSetEntry> entries = keptSetEntries(f.htemp, f.htemp);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].timetable);
    // name is the folder name as it stands, while when holds the formatted date.
    EXPECT_EQ(entries[0].name, "2024-09-03 08.30.00");
    EXPECT_EQ(entries[0].details, "TUXA_HORARIO.TXT: 1 clase");
    EXPECT_FALSE(entries[1].timetable);
    EXPECT_EQ(entries[1].name, "2024-09-02 08.30.00");
    EXPECT_EQ(entries[1].when, "02/09/2024 08:30:00");
    // Each name handed out finds its set again through findKeptSet.
    for (const KeptSetEntry& e : entries) EXPECT_TRUE(findKeptSet(f.htemp, e.name)) << e.name;
}

}  // namespace
}  // namespace tht
