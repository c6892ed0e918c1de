/*
 * Runs the import end to end on a small school. ImportFixture writes a subjects file and the
 * export's tables, each test writes SOLUC as it needs, and importar() builds TUXA_HORARIO.TXT.
 * timetable() splits that file back into lines for comparison. Beside the file, the tests check
 * the outcome, the messages sent to the sink, the status left in estado, and the per-table reports
 * with their counts, warnings and dropped entries. Failing cases check the error's kind, and that
 * the earlier timetable and a status of 0 remain.
 */
#include <gtest/gtest.h>

#include "base/control_characters.h"
#include "base/messages.h"
#include "import/import_run.h"
#include "import/timetable_file.h"
#include "platform/code_pages.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/locked_file.h"
#include "run/run_report.h"
#include "store/table.h"
#include "support/table_page.h"
#include "support/tuxa_builder.h"
#include "support/restrict_false_positive.h"

namespace tht {
namespace {

using Row = std::vector<std::string>;

// Creates the table and appends one record per row, matching values to fields by position, then
// closes it. An empty value for an integer field is not written, so that field stays blank in the
// record; the worked example's SOLUC row with no day is made this way.
void makeTable(const std::filesystem::path& folder, std::string_view name, const std::vector<FieldDef>& fields,
               const std::vector<Row>& rows) {
    Table t = Table::create(folder, name, fields);
    for (const Row& row : rows) {
        t.append();
        for (std::size_t i = 0; i < row.size(); ++i) {
            const FieldId id = t.field(fields[i].name);
            if (fields[i].type == FieldType::Integer) {
                if (!row[i].empty()) t.writeInteger(id, std::stoll(row[i]));
            } else {
                // String values go through test::cp1252 before they are stored.
                t.writeString(id, test::cp1252(row[i]));
            }
        }
        t.post();
    }
    t.close();
}

FieldDef str(std::string name, int width = 10) { return {std::move(name), FieldType::String, width}; }

// The tables of an export, small, and a SOLUC written as a test wants it.
struct ImportFixture : test::RunFixture {
    // Every test starts from this setup. It has a subjects file with the centre code CENTRO01, an
    // empty teachers table, two groups, two rooms, and the subjects and day-hour tables that SOLUC
    // rows are looked up in.
    ImportFixture() {
        writeTuxa("tuxa_asignat.txt", test::tuxaFile("TUXA_ASIGNAT.TXT", {}, "CENTRO01"));
        makeTable(htemp, "GRUPOST", {str("ABREV")}, {{"2BACH-B"}, {"1ESOA"}});
        makeTable(htemp, "PROFT", {str("ABREV")}, {});
        makeTable(htemp, "AULAT", {str("ABREV")}, {{"B1"}, {"A14x"}});
        makeTable(htemp, "ASIGNOMT", {str("COD"), str("CODTAREA"), str("CODTUXA", 20), str("CODIDITUXA")},
                  {{"T01", "LEC", "", ""},
                   {"MAT1", "", "MAT", ""},
                   {"RECAT", "", "RE", "CAT"},
                   {"REB", "", "RE", ""},
                   {"rel", "", "re", "X"},
                   {"ING", "", "INGLES", " I2 "},
                   {"*GUA", "GUA", "", ""}});
        // Two records share day 3 and hour 2, one has a two-character MARCO with a non-numeric
        // code, and one has day 10. Lookups therefore meet duplicates and odd values.
        makeTable(htemp, "DIASHORAST", {str("DIA", 20), str("HORA", 8), str("MARCO", 1), str("CODDIHO")},
                  {{"3", "2", "0", "0207"}, {"3", "2", "0", "0299"}, {"1", "1", "1", "0101"},
                   {"1", "1", "12", "XXXX"}, {"10", "1", "0", "1001"}});
    }

    // SOLUC gets the eight fields the import reads, with DIA an integer unless a test passes
    // another definition. CODGRUPO and AULA are 12 wide and ASIG 30, so overlong values reach the
    // import uncut.
    void soluc(const std::vector<Row>& rows, FieldDef dia = {"DIA", FieldType::Integer}) {
        makeTable(htemp, "SOLUC",
                  {dia, str("HORA"), str("MARCO", 2), str("PROF"), str("CODGRUPO", 12), str("TAREA"), str("ASIG", 30),
                   str("AULA", 12)},
                  rows);
    }

    // Splits the file at each CRLF into lines without their endings. The file ends with CRLF, so
    // the loop stops once start reaches the size and adds no empty last line.
    std::vector<std::string> timetable() const {
        const std::string bytes = test::readBytes(tuxa / "TUXA_HORARIO.TXT");
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < bytes.size();) {
            const auto end = bytes.find("\r\n", start);
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
};

TEST(Importar, WorkedExampleAndTheFallbacks) {
    ImportFixture f;
    f.soluc({
        {"3", "2", "0", "P12", "2BACH-B", "T01", "MAT1", "A14"},
        {"0", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"},
        {"", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"},
        {"1", "1", "12", "P1", "GRUPOLARGO12", "T99", "RECAT", "AULA_LARGA_1"},
        {"1", "1", "", "P1", "1ESOA", "MAT1", "REB", "B1"},
        {"10", "1", "0", "PROF99", "1ESOA", "*GUA", "rel", "B1"},
        {"7", "9", "0", "P1", "1ESOA", "T01", "ING", "B1"},
        {"2", "1", "0", "P1", "1ESOA", "T01", "NOEXISTE_ASIGNATURA_LARGA", "B1"},
    });
    EXPECT_EQ(f.importar(), RunOutcome::Completed);
    EXPECT_EQ(f.sink.messages, std::vector<std::string>{"Proceso finalizado"});
    // A completed import leaves status 1.
    EXPECT_EQ(f.estado, 1);

    // The 16-character name and 34 spaces fill columns 1 to 50 of the title and trailer, so the
    // centre code starts at column 51.
    const std::string tag = "TUXA_HORARIO.TXT" + std::string(34, ' ');
    const std::vector<std::string> expected = {
        "0" + tag + "CENTRO01091220241405",
        "10207XP12 2BACH-B   LEC MAT                 A14       ",
        "10101LP1  GRUPOLARGOLEC RE                  AULA_LARGA   CAT",
        "1    LP1  1ESOA         RE                  B1           ",
        "11001" "10PROF991ESOA     GUA re                  B1        X",
        "1    DP1  1ESOA     LEC INGLES              B1        I2",
        "1    MP1  1ESOA     LEC NOEXISTE_ASIGNATURA_B1        ",
        "9" + tag + "CENTRO010912202414056",
    };
    // Eight SOLUC rows give six detail lines, because the rows with day 0 and with no day are not
    // written. The trailer ends with that count, 6. Long values are cut to their columns here:
    // GRUPOLARGO12 becomes GRUPOLARGO.
    EXPECT_EQ(f.timetable(), expected);
    ASSERT_EQ(f.reports.size(), 1u);
    EXPECT_EQ(f.reports[0].linesRead, 8);
    EXPECT_EQ(f.reports[0].written, 6);
}

// A value with a control character would split its line or shift its
// columns: each becomes a space, the trailer's count still holds, and the
// entry is told with the value as it was, shown escaped in the report.
TEST(Importar, ControlCharactersInSolutionValuesBecomeSpaces) {
    ImportFixture f;
    f.soluc({
        {"3", "2", "0", "P1", "1ESOA", "T01", "MAT1", "A\r\nB"},
        {"3", "2", "0", "P\x1B[1m", "1ESOA", "T01", "MAT1", "B1"},
        {"3", "2", "0", std::string("P\0" "2", 3), "1ESOA", "T01", "MAT1", "B1"},
        {"3", "2", "0", "P3", "1ESOA", "T01", "MAT1", "B1"},
    });
    ASSERT_EQ(f.importar(), RunOutcome::Completed);
    const std::vector<std::string> lines = f.timetable();
    // All four rows are written despite their control characters, so there are four detail lines
    // between the title and the trailer, and the trailer's count is 4.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(lines.back().ends_with("4")) << lines.back();
    for (const std::string& l : lines)
        for (const char c : l) EXPECT_FALSE(isControl(c)) << l;
    // The \r and the \n each become one space, so the room keeps one column per character: A, two
    // spaces, B.
    EXPECT_EQ(lines[1], "10207XP1  1ESOA     LEC MAT                 A  B      ");
    // Only the escape byte becomes a space. The printable characters after it stay, and the value
    // is then cut to the teacher column's four characters.
    EXPECT_EQ(lines[2].substr(0, 10), "10207XP [1");

    // The room "A\r\nB" is in no table either: that is told apart.
    const std::vector<DropGroup>& drops = f.reports.front().drops;
    // Row 1's room is reported twice: once as not in AULAT, and once, with rows 2 and 3, as
    // holding control characters, each in its own group.
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].reason, msg::drop::kRoomNotInAulat.text);
    EXPECT_EQ(drops[1].reason, msg::drop::kControlInSolution.text);
    EXPECT_EQ(drops[1].numbers, (std::vector<std::int64_t>{1, 2, 3}));
    RunResult result;
    result.reports = f.reports;
    // The report is formatted from these reports alone. Each escaped value must be followed by its
    // table and record number.
    const std::string report = formatRunReport({}, result);
    for (const std::string shown : {"aula \"A\\r\\nB\" (SOLUC, registro 1)", "profesor \"P\\x1B[1m\" (SOLUC, registro 2)",
                                    "profesor \"P\\02\" (SOLUC, registro 3)"})
        EXPECT_NE(report.find(shown + "\n"), std::string::npos) << shown << "\n" << report;
}

TEST(Importar, EmptySolutionGivesTwoLines) {
    ImportFixture f;
    f.soluc({{"0", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"}});
    f.importar();
    const auto lines = f.timetable();
    ASSERT_EQ(lines.size(), 2u);
    // With no detail lines the count is 0, one digit after the 71 fixed characters, hence 72.
    EXPECT_EQ(lines[1].back(), '0');
    EXPECT_EQ(lines[1].size(), 72u);
}

TEST(Importar, FieldsAreNeededOnlyByEntriesThatAreWritten) {
    ImportFixture f;
    // No AULA field, and no entry with a day: nothing ever reads it.
    makeTable(f.htemp, "SOLUC", {{"DIA", FieldType::Integer}, str("HORA")}, {{"0", "1"}});
    EXPECT_EQ(f.importar(), RunOutcome::Completed);
    EXPECT_EQ(f.timetable().size(), 2u);
    // Now the entry has day 1, so it is written and its fields are read; the error names MARCO.
    makeTable(f.htemp, "SOLUC", {{"DIA", FieldType::Integer}, str("HORA")}, {{"1", "1"}});
    try {
        f.importar();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.kindOf<TableError>(), TableError::FieldMissing);
        EXPECT_EQ(e.context().field, "MARCO");
    }
}

// A field a looked-up table lacks stops the run only when an entry needs it:
// a key field when an entry searches the table, a value field when an entry
// finds a record there.
TEST(Importar, LookedUpFieldsAreNeededOnlyWhereUsed) {
    // Each case replaces one looked-up table with one that lacks a field. The harmless row never
    // needs that field and the needing row does, so importing both must stop with FieldMissing
    // naming it. In ASIGNOMT the harmless subject OTRA matches no COD, so CODIDITUXA is never
    // read. In the other two the harmless row has day 0 and is never written.
    const struct {
        std::string table;
        std::vector<FieldDef> fields;
        std::vector<Row> rows;
        Row harmless, needing;
        std::string field;
    } cases[] = {
        {"ASIGNOMT", {str("COD"), str("CODTAREA"), str("CODTUXA", 20)}, {{"MAT1", "", "MAT"}},
         {"1", "1", "0", "P1", "1ESOA", "T01", "OTRA", "B1"}, {"1", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"},
         "CODIDITUXA"},
        {"DIASHORAST", {str("DIA"), str("HORA"), str("CODDIHO")}, {{"1", "1", "0101"}},
         {"0", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"}, {"1", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"},
         "MARCO"},
        {"GRUPOST", {str("NOMBRE")}, {{"1ESOA"}},
         {"0", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"}, {"1", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"},
         "ABREV"},
    };
    for (const auto& c : cases) {
        ImportFixture f;
        makeTable(f.htemp, c.table, c.fields, c.rows);
        f.soluc({c.harmless});
        EXPECT_EQ(f.importar(), RunOutcome::Completed) << c.table;
        f.soluc({c.harmless, c.needing});
        try {
            f.importar();
            ADD_FAILURE() << "no error: " << c.table;
        } catch (const Error& e) {
            EXPECT_EQ(e.kindOf<TableError>(), TableError::FieldMissing) << c.table;
            EXPECT_EQ(e.context().field, c.field) << c.table;
        }
    }
}

THT_RESTRICT_FALSE_POSITIVE_BEGIN
TEST(Importar, CentreCodeFromTheFirstTitleLine) {
    // The first line starting with 0 gives the centre code from its characters 51 to 58. A short
    // code is padded with spaces and a long one is cut, with leading spaces kept, so "  C 1234XYZ"
    // gives "  C 1234". With no title, or a title too short, the code is eight spaces.
    const struct {
        std::string subjects;
        std::string centre;
    } cases[] = {
        {"1 no title\r\n9 trailer\r\n", "        "},
        {"1data\r\n0" + std::string(50, 'T') + "ABCD\r\n0" + std::string(50, 'T') + "OTHER\r\n", "ABCD    "},
        {"0" + std::string(50, 'T') + "  C 1234XYZ\r\n", "  C 1234"},
        {"0short\r\n", "        "},
        // The beginning of the file is read first (64 KiB): a title beyond it, or cut by it, is found in the whole file.
        {"1" + std::string(69999, 'x') + "\r\n0" + std::string(50, 'T') + "LEJOS123\r\n", "LEJOS123"},
        {"1" + std::string(65527, 'x') + "\r\n0" + std::string(50, 'T') + "CORTADO1\r\n", "CORTADO1"},
        {"1" + std::string(65527, 'x') + "\r\n0" + std::string(50, 'T') + "CORTADO1", "CORTADO1"},
        {"1" + std::string(80000, 'x') + "\r\n", "        "},
    };
    // In the cut cases the first line is 65530 bytes with its ending, so the 65536-byte boundary
    // falls inside the title. The third of them has no final line ending.
    for (const auto& c : cases) {
        ImportFixture f;
        f.soluc({});
        f.writeTuxa("tuxa_asignat.txt", c.subjects);
        f.importar();
        EXPECT_EQ(f.timetable().front().substr(51, 8), c.centre);
        // SOLUC is empty in every case, so this is the only warning.
        EXPECT_EQ(f.reports.front().warnings, std::vector<msg::Warning>{msg::warn::emptySolution()});
    }
}
THT_RESTRICT_FALSE_POSITIVE_END

// The centre code enters the tables' page as every TUXA line does: read in
// the form it was saved in, and a character lost on the way told.
TEST(Importar, CentreCodeThroughTheOneConverter) {
    // In the first case, UTF-8 guessing reads a title saved as UTF-8 as such. In the second, one
    // character of the code cannot be kept, is written as "?" and is counted once.
    const CodePage ibm850 = openCodePage("ibm-850");
    const struct {
        const CodePage* page;
        bool guess;
        std::string centre;    // in the file
        std::string written;   // in the timetable, in the same page
        std::size_t lost;
    } cases[] = {
        {&windows1252(), true, "CENTR\xC3\x91" "01", "CENTR\xD1" "01", 0},  // a title saved as UTF-8
        {&ibm850, false, "CEN\xB0" "0001", "CEN?0001", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page->name());
        ImportFixture f;
        f.ctx.codePage = c.page;
        f.ctx.guessUtf8 = c.guess;
        f.soluc({});
        f.writeTuxa("tuxa_asignat.txt", "0" + std::string(50, 'T') + c.centre + "\r\n9\r\n");
        f.importar();
        EXPECT_EQ(f.timetable().front().substr(51, 8), c.written);
        std::size_t lost = 0;
        for (const DropGroup& g : f.reports.front().drops) {
            if (g.reason != msg::drop::kLostCharacter.text) continue;
            lost += static_cast<std::size_t>(g.count);
            EXPECT_EQ(g.source, "tuxa_asignat.txt");
            EXPECT_EQ(g.numbers, std::vector<std::int64_t>{1});
            EXPECT_NE(g.value(0).find("U+2591"), std::string_view::npos) << g.value(0);
        }
        EXPECT_EQ(lost, c.lost);
    }
}

TEST(Importar, FailuresKeepTheEarlierTimetable) {
    const struct {
        std::string what;
        bool (*kind)(const Error&);
    } cases[] = {{"missing PROFT", [](const Error& e) { return e.is(TableError::Missing); }},
                 {"locked SOLUC", [](const Error& e) { return e.is(TableError::InUse); }},
                 {"missing subjects file", [](const Error& e) { return e.is(FileError::Unreadable); }},
                 {"DIA not a number", [](const Error& e) { return e.is(TableError::FieldValue); }}};
    for (const auto& c : cases) {
        ImportFixture f;
        f.soluc({{"1", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"}});
        const auto earlier = f.dir.write("tuxa/TUXA_HORARIO.TXT", "earlier");
        // The lock lives until the end of the iteration, so SOLUC stays held exclusively while
        // importar runs.
        std::optional<LockedFile> lock;
        if (c.what == "missing PROFT") std::filesystem::remove(f.htemp / "PROFT.DBF");
        if (c.what == "locked SOLUC") lock = LockedFile::open(f.htemp / "SOLUC.DBF", LockedFile::Mode::Exclusive);
        if (c.what == "missing subjects file") std::filesystem::remove(f.tuxa / "tuxa_asignat.txt");
        // DIA becomes a string field so that the non-numeric value can be stored at all.
        if (c.what == "DIA not a number") f.soluc({{"tres", "1", "0", "P1", "1ESOA", "T01", "MAT1", "B1"}}, str("DIA"));
        try {
            f.importar();
            ADD_FAILURE() << "no error: " << c.what;
        } catch (const Error& e) {
            EXPECT_TRUE(c.kind(e)) << c.what << ": " << e.what();
        }
        EXPECT_EQ(test::readBytes(earlier), "earlier") << c.what;
        EXPECT_EQ(f.estado, 0) << c.what;
    }
}

TEST(Importar, MissingFolderSetsStatusZeroInCommandLineMode) {
    for (int modo : {0, 2}) {
        test::RunFixture f;
        // Presetting 5 shows whether the run wrote the status: only command-line mode sets it to
        // 0.
        f.estado = 5;
        f.ctx.mode = modo == 2 ? InvocationMode::CommandLine : InvocationMode::Interactive;
        // The folder named here is never created, and that is what gives FolderMissing.
        f.ctx.dirTxt = makeDirTxt((f.dir / "none").string());
        EXPECT_EQ(f.importar(), RunOutcome::FolderMissing);
        EXPECT_EQ(f.sink.messages, std::vector<std::string>{"No existe la carpeta"});
        EXPECT_EQ(f.estado, modo == 2 ? 0 : 5);
    }
}

}  // namespace
}  // namespace tht
