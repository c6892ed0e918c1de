// A control character in a TUXA line never reaches a table: it becomes a
// space, and the line is told with the stretch that held it, shown escaped.
#include <gtest/gtest.h>

#include "base/control_characters.h"
#include "base/messages.h"
#include "export/steps.h"
#include "run/run_report.h"
#include "support/dbfread.h"
#include "support/tuxa_builder.h"

namespace tht {
namespace {

using test::line;

TEST(ControlCharacters, AreShownEscapedSoThatAnEntryStaysOnItsLine) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"Aula 1", "Aula 1"},
        {"A\r\nB", "A\\r\\nB"},
        {std::string("P\0" "2", 3), "P\\02"},
        {"\tx", "\\tx"},
        {"\x1B[31mrojo", "\\x1B[31mrojo"},
        {"\x7F", "\\x7F"},
        {"Matem\xC3\xA1ticas \xC2\x85", "Matem\xC3\xA1ticas \\x85"},  // U+0085, a C1 control, after an accent
        {"ya \\r mostrado", "ya \\r mostrado"},                      // shown twice is shown once
    };
    for (const auto& c : cases) EXPECT_EQ(shownControls(c.text), c.shown) << c.shown;
}

TEST(ControlCharacters, InATuxaLineBecomeSpacesAndTheLineIsTold) {
    test::RunFixture f;
    f.writeTuxa("tuxa_prof.txt", test::tuxaFile("TUXA_PROF.TXT", {line({{2, "ANA"}, {6, "Ana"}}),
                                                                  line({{2, "M\x1B[0"}, {6, "Mar\ttín"}}),
                                                                  line({{2, "LUIS"}, {6, "Luis"}})}));
    const TableReport report = f.step(ExportarProfesores);
    EXPECT_EQ(report.written, 3);
    EXPECT_EQ(f.rows("PROFT", {"ABREV", "NOMBRE"}),
              (std::vector<std::vector<std::string>>{{"ANA", "Ana"}, {"M [0", "Mar tín"}, {"LUIS", "Luis"}}));
    const std::string dump = test::dumpWithDbfread(f.htemp / "PROFT.DBF");
    EXPECT_EQ(dump.find('\x1B'), std::string::npos) << dump;
    EXPECT_EQ(dump.find('\t'), std::string::npos) << dump;

    ASSERT_EQ(report.drops.size(), 1u);
    const DropGroup& g = report.drops[0];
    EXPECT_EQ(g.reason, msg::drop::kControlInTuxa.text);
    EXPECT_EQ(g.advice, msg::drop::kControlInTuxa.advice);
    EXPECT_EQ(g.numbers, std::vector<std::int64_t>{3});
    EXPECT_EQ(g.value(0), "\"M\x1B[0Mar\ttín\"");
    RunResult result;
    result.reports = {report};
    const std::string text = formatRunReport({}, result);
    EXPECT_NE(text.find("\n    - tuxa_prof.txt, línea 3: \"M\\x1B[0Mar\\ttín\"\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tht
