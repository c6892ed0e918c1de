// A control character in a TUXA line never reaches a table: it becomes a
// space, and the line is told with the stretch that held it, shown escaped.
#include <gtest/gtest.h>

#include "base/messages.h"
#include "export/steps.h"
#include "run/run_report.h"
#include "support/dbfread.h"
#include "support/tuxa_builder.h"

namespace tht {
namespace {

using test::line;

TEST(ControlCharacters, InATuxaLineBecomeSpacesAndTheLineIsTold) {
    test::RunFixture f;
    f.writeTuxa("tuxa_prof.txt", test::tuxaFile("TUXA_PROF.TXT", {line({{2, "ANA"}, {6, "Ana"}}),
                                                                  line({{2, "M\x1B[0"}, {6, "Mar\ttín"}}),
                                                                  line({{2, "LUIS"}, {6, "Luis"}})}));
    const TableReport report = f.step(ExportarProfesores);
    EXPECT_EQ(report.written, 3);
    // Each control byte becomes one space, so the rest of the field keeps its place: M, ESC, [0
    // gives "M [0".
    EXPECT_EQ(f.rows("PROFT", {"ABREV", "NOMBRE"}),
              (std::vector<std::vector<std::string>>{{"ANA", "Ana"}, {"M [0", "Mar tín"}, {"LUIS", "Luis"}}));
    // The independent reader's dump must show neither byte anywhere in PROFT.DBF.
    const std::string dump = test::dumpWithDbfread(f.htemp / "PROFT.DBF");
    EXPECT_EQ(dump.find('\x1B'), std::string::npos) << dump;
    EXPECT_EQ(dump.find('\t'), std::string::npos) << dump;

    ASSERT_EQ(report.drops.size(), 1u);
    const DropGroup& g = report.drops[0];
    EXPECT_EQ(g.reason, msg::drop::kControlInTuxa.text);
    EXPECT_EQ(g.advice, msg::drop::kControlInTuxa.advice);
    EXPECT_EQ(g.numbers, std::vector<std::int64_t>{3});
    // The drop keeps the raw stretch, both fields joined inside quotes with the control bytes
    // intact. Only the formatted run report escapes them as \x1B and \t.
    EXPECT_EQ(g.value(0), "\"M\x1B[0Mar\ttín\"");
    RunResult result;
    result.reports = {report};
    const std::string text = formatRunReport({}, result);
    EXPECT_NE(text.find("\n    - tuxa_prof.txt, línea 3: \"M\\x1B[0Mar\\ttín\"\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tht
