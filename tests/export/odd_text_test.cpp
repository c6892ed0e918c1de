// What looked odd in a TUXA file's text is said, with its count and the
// physical line of the first, and no NUL reaches a table.
#include <gtest/gtest.h>

#include "base/messages.h"
#include "charset/unicode.h"
#include "export/steps.h"
#include "export/value_error.h"
#include "platform/code_pages.h"
#include "platform/error.h"
#include "support/dbfread.h"
#include "support/tuxa_builder.h"

namespace tht {
namespace {

using test::line;

// s with its first `from` after `after` replaced by `to`.
std::string replaced(std::string s, std::string_view after, std::string_view from, std::string_view to) {
    // The search for `from` starts where `after` begins, so it can match inside `after` itself. In
    // the first case below, the X of "1EXOA" is the match. Both strings must occur in s: an npos
    // position makes std::string::replace throw std::out_of_range.
    const auto at = s.find(from, s.find(after));
    return s.replace(at, from.size(), to);
}

// Each case writes one TUXA file and runs one export step. It passes when every listed phrase
// occurs in some warning, when the drop line numbers match once flattened in report order, and
// when the first row holds the expected value.
TEST(OddText, IsSaidWithItsCountAndFirstLine) {
    const std::string groups = test::tuxaFile("TUXA_GRUPOS.TXT", {line({{2, "1EXOA"}, {15, "ESO"}})});
    const std::string teachers = test::tuxaFile(
        "TUXA_PROF.TXT", {line({{2, "AB1"}, {6, "Ana"}}), line({{2, "CD"}, {6, "Otro"}}), line({{2, "ab1"}, {6, "Eva"}})});
    const std::string sessions = test::tuxaFile("TUXA_SESIONES.TXT", {line({{5, "P1"}, {9, "L"}, {10, "0800"}, {14, "0900"}})});
    // `step` is the export step the case runs. `warnings` holds substrings, each looked for across
    // all warnings. `dropped` is compared after every drop group's numbers are concatenated, so
    // group order counts: the last case expects the repeat at 4 before the lost character at 3.
    const struct {
        const char* why;
        const char* file;
        std::string bytes;
        TableReport (*step)(const ExportContext&);
        std::vector<std::string> warnings;  // each found in one warning
        std::vector<std::int64_t> dropped;  // line numbers of the drops
        const char* table;
        const char* field;
        std::string firstValue;
    } cases[] = {
        {"a NUL in a line-read file reads as a space", "tuxa_grupo.txt", replaced(groups, "1EXOA", "X", std::string(1, '\0')),
         ExportarGrupos, {"tuxa_grupo.txt tiene 1 carácter nulo en la línea 2: se ha leído como espacio"}, {},
         "GRUPOST", "ABREV", "1E OA"},
        {"lone CRs join lines, and later numbers count them", "tuxa_prof.txt", replaced(teachers, "Ana", "\r\n", "\r"),
         ExportarProfesores, {"tuxa_prof.txt tiene 1 retorno de carro suelto en la línea 2"}, {4}, "PROFT", "ABREV",
         "AB1"},
        {"two lone CRs", "tuxa_prof.txt", replaced(replaced(teachers, "Ana", "\r\n", "\r"), "Otro", "\r\n", "\r"),
         ExportarProfesores, {"2 retornos de carro sueltos (el primero en la línea 2)"}, {}, "PROFT", "ABREV", "AB1"},
        {"a NUL ends a whole-read file's text", "tuxa_sesiones.txt", replaced(sessions, "0900", "\r\n9", std::string("\r\n\0", 3)),
         ExportarSesiones, {"tuxa_sesiones.txt tiene 1 carácter nulo en la línea 3: el texto termina ahí", "línea final"},
         {}, "DIASHORAST", "HORADESDE", "08:00"},
        {"a UTF-8 file with a character the tables cannot hold", "tuxa_prof.txt",
         replaced(teachers, "Otro", "O", "\xC5\x81"), ExportarProfesores, {}, {4, 3}, "PROFT", "ABREV", "AB1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        test::RunFixture f;
        // The last case's two-byte sequence is written as UTF-8, so the reader is allowed to guess
        // UTF-8 from the bytes.
        f.ctx.guessUtf8 = true;
        f.writeTuxa(c.file, c.bytes);
        const TableReport report = f.step(c.step);
        // Every warning's text is gathered so that a missing phrase is reported alongside all the
        // warnings that were actually given.
        for (const auto& w : c.warnings) {
            bool found = false;
            std::string all;
            for (const auto& given : report.warnings) {
                found = found || given.text.find(w) != std::string::npos;
                all += given.text + "\n";
            }
            EXPECT_TRUE(found) << w << "\n" << all;
        }
        std::vector<std::int64_t> dropped;
        // Drop groups carry line numbers separately. They are flattened here in the order the
        // report lists them.
        for (const auto& d : report.drops) dropped.insert(dropped.end(), d.numbers.begin(), d.numbers.end());
        EXPECT_EQ(dropped, c.dropped);
        // Only the first row of the named field is checked: "AB1" shows the first teacher kept
        // despite the odd text after it.
        EXPECT_EQ(f.rows(c.table, {c.field}).at(0).at(0), c.firstValue);
    }
}

TEST(OddText, ATimeANulCutShortSaysSo) {
    test::RunFixture f;
    f.writeTuxa("tuxa_sesiones.txt",
                replaced(test::tuxaFile("TUXA_SESIONES.TXT", {line({{5, "P1"}, {9, "L"}, {10, "0800"}, {14, "0900"}})}),
                         "0800", "09", std::string(1, '\0')));
    try {
        f.step(ExportarSesiones);
        // Reached only when the step returns normally. Exceptions other than Error escape the
        // catch, and gtest fails the test.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.kindOf<TuxaValueError>(), TuxaValueError::TimeCutAtNul);
        EXPECT_EQ(e.context().line, 2);
        EXPECT_NE(std::string(e.what()).find("tuxa_sesiones.txt"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("carácter nulo"), std::string::npos) << e.what();
    }
}

// A character that the tables' page lacks, in each page a file may come in,
// and a byte that windows-1252 leaves undefined: each told once, as a line
// carried with a value changed, naming the file, the line and the value.
TEST(OddText, EachLostCharacterIsToldWithFileLineAndValue) {
    // `character` is the byte form, in `page`, of the character placed into the room's name.
    // `value` is the full text the single drop group gives for its first value.
    const struct {
        const char* page;
        std::string character;  // its bytes in the page
        std::string_view reason;
        std::string value;
    } cases[] = {
        {"ibm-850", "\xB0", msg::drop::kLostCharacter.text, "\"Aula ?.01\": \"?\" en lugar de \"░\" (U+2591)"},
        // ISO-8859-15's printable characters are all windows-1252's; its C1 controls are not.
        {"ISO-8859-15", "\x85", msg::drop::kLostCharacter.text, "\"Aula ?.01\": \"?\" en lugar del carácter de control U+0085"},
        {"UTF-8", "\xE2\x96\x91", msg::drop::kLostCharacter.text, "\"Aula ?.01\": \"?\" en lugar de \"░\" (U+2591)"},
        {"windows-1252", "\x81", msg::drop::kUnreadableCharacter.text,
         "\"Aula ?.01\": \"?\" en lugar del byte 0x81, que no es ningún carácter en windows-1252"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // `page` is declared before the fixture, so it is destroyed after it. That keeps
        // `f.ctx.codePage` pointing at a live object throughout the step.
        const CodePage page = openCodePage(c.page);
        test::RunFixture f;
        f.ctx.codePage = &page;
        f.ctx.guessUtf8 = false;  // TUXA_CODEPAGE names the page
        // Two rooms, so `written` can show that the first room is kept, with its name changed,
        // rather than dropped.
        std::string bytes = test::tuxaFile("TUXA_AULAS.TXT", {line({{2, "A2-01"}, {12, "Aula X.01"}, {82, "Planta"}}),
                                                              line({{2, "A2-02"}, {12, "Aula 2.02"}})});
        // "Aula " is five characters, so +5 is the offset of the X. The X is replaced by one to
        // three bytes, depending on the page.
        bytes.replace(bytes.find("Aula X") + 5, 1, c.character);
        f.writeTuxa("tuxa_aulas.txt", bytes);
        const TableReport report = f.step(ExportarAulas);
        ASSERT_EQ(report.drops.size(), 1u);
        const DropGroup& g = report.drops[0];
        EXPECT_EQ(g.reason, c.reason);
        EXPECT_TRUE(g.changed);
        EXPECT_EQ(g.source, "tuxa_aulas.txt");
        EXPECT_EQ(g.numbers, std::vector<std::int64_t>{2});
        EXPECT_EQ(g.value(0), c.value);
        EXPECT_EQ(report.written, 2);
        // Only the first nine characters, the length of "Aula ?.01", are compared.
        EXPECT_EQ(f.rows("AULAT", {"NOMBRE"}).at(0).at(0).substr(0, 9), "Aula ?.01");
        EXPECT_NE(formatSummary({report}).find("1 valor cambiado: " + std::string(c.reason) + " (línea 2)"),
                  std::string::npos)
            << formatSummary({report});
    }
}

// The example's teachers file as people save it, each form read back to the
// PROFT the windows-1252 original gives, with a note that says how it was read.
TEST(OddText, FilesAsPeopleSaveThemGiveTheSameTeachers) {
    const std::string original = test::readBytes(std::filesystem::path(THT_SOURCE_DIR) / "examples" / "escuela" / "tuxa_prof.txt");
    // The same text, in UTF-8, from which the mixed and stray-byte forms are built.
    const std::string utf8 = toUtf8(windows1252().decode(original));
    // Splits text into lines, each keeping its CRLF, so joining pieces back gives the text byte
    // for byte. The text must end with CRLF.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            out.push_back(text.substr(at, end - at + 2));
            at = end + 2;
        }
        return out;
    };
    const std::vector<std::string> cp1252Lines = lines(original), utf8Lines = lines(utf8);
    auto joined = [&](auto utf8Line) {  // line i (0-based) in UTF-8 where utf8Line(i), else in windows-1252
        std::string out;
        for (std::size_t i = 0; i < cp1252Lines.size(); ++i) out += utf8Line(i) ? utf8Lines[i] : cp1252Lines[i];
        return out;
    };
    // The file's characters are written as two bytes each after the byte-order mark. For U+00F3,
    // lo is 0xF3 and hi is 0x00.
    auto utf16 = [&](bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char32_t c : windows1252().decode(original)) {  // every character of the file is in the BMP
            const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    // Stray bytes past the columns PROFT reads (beyond 145) of lines 2 and 3, otherwise UTF-8.
    std::string stray = utf8;
    // For line n, skip n-1 CRLFs, then insert 0xFF just before that line's own CRLF. Each search
    // starts from the top, so the earlier insertion does not throw the later one off.
    for (const int n : {3, 2}) {
        std::size_t at = 0;
        for (int i = 1; i < n; ++i) at = stray.find("\r\n", at) + 2;
        stray.insert(stray.find("\r\n", at), "\xFF");
    }
    std::string crs = original;
    // Erasing the LF of each CRLF leaves every line ended by a lone CR. The loop stops once no
    // CRLF remains.
    for (std::size_t at; (at = crs.find("\r\n")) != std::string::npos;) crs.erase(at + 1, 1);

    const struct {
        const char* why;
        std::string bytes;
        std::string note;                       // words of the one note
        std::vector<std::int64_t> unreadable;  // the lines of the bytes told as unreadable
    } cases[] = {
        {"UTF-8 but for one windows-1252 line late in it", joined([](std::size_t i) { return i != 31; }),
         "mezcla líneas guardadas en UTF-8 y en windows-1252: cada línea se ha leído como está guardada; en "
         "windows-1252, la línea 32", {}},
        {"UTF-8 first, then windows-1252", joined([](std::size_t i) { return i < 15; }),
         "mezcla líneas guardadas en UTF-8 y en windows-1252: cada línea se ha leído como está guardada; en "
         "windows-1252, 17 líneas (la primera, la 16)", {}},
        {"UTF-8 with stray bytes", stray, "está guardado en UTF-8 y se ha leído como UTF-8", {2, 3}},
        {"UTF-8 with its mark, then windows-1252", "\xEF\xBB\xBF" + original,
         "mezcla líneas guardadas en UTF-8 y en windows-1252", {}},
        {"Notepad's Unicode: UTF-16LE with its mark", utf16(false), "está guardado en UTF-16LE y se ha leído como UTF-16LE",
         {}},
        {"UTF-16BE with its mark", utf16(true), "está guardado en UTF-16BE y se ha leído como UTF-16BE", {}},
        {"lines ended by lone CRs, as an old Mac saved them", crs, "terminan en un retorno de carro sin salto de línea",
         {}},
    };
    // The windows-1252 original, read without any note, sets the warnings, rows and dbfread dump
    // that every case must reproduce.
    test::RunFixture reference;
    reference.ctx.guessUtf8 = true;
    reference.writeTuxa("tuxa_prof.txt", original);
    const TableReport expected = reference.step(ExportarProfesores);
    ASSERT_TRUE(expected.notes.empty());
    const std::string expectedDump = test::dumpWithDbfread(reference.htemp / "PROFT.DBF");
    // An accented name in the reference proves the original itself was decoded correctly, so a
    // match by each case means something.
    ASSERT_NE(expectedDump.find("NOMBRE=Quirós Lara, Rocío|"), std::string::npos) << expectedDump;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        test::RunFixture f;
        f.ctx.guessUtf8 = true;
        f.writeTuxa("tuxa_prof.txt", c.bytes);
        const TableReport report = f.step(ExportarProfesores);
        // Each case must produce exactly one note. It must name the file and contain the case's
        // phrase.
        ASSERT_EQ(report.notes.size(), 1u) << testing::PrintToString(report.notes);
        EXPECT_NE(report.notes[0].find("tuxa_prof.txt"), std::string::npos) << report.notes[0];
        EXPECT_NE(report.notes[0].find(c.note), std::string::npos) << report.notes[0];
        EXPECT_EQ(report.warnings, expected.warnings);
        std::vector<std::int64_t> unreadable;
        for (const DropGroup& g : report.drops)
            if (g.reason == msg::drop::kUnreadableCharacter.text) unreadable = g.numbers;
        EXPECT_EQ(unreadable, c.unreadable);
        EXPECT_EQ(f.rows("PROFT", {"ABREV", "NOMBRE", "DEPART"}), reference.rows("PROFT", {"ABREV", "NOMBRE", "DEPART"}));
        EXPECT_EQ(test::dumpWithDbfread(f.htemp / "PROFT.DBF"), expectedDump);
    }
}

}  // namespace
}  // namespace tht
