// The Horalina-to-TUXA run: each entry of Horalina's solution SOLUC becomes a
// detail line of "TUXA_HORARIO.TXT", its codes resolved through the tables
// that the export wrote.
#include "import/import_run.h"

#include <array>
#include <exception>
#include <optional>
#include <vector>

#include "base/day_letters.h"
#include "base/messages.h"
#include "run/run_lock.h"
#include "run/schema_table.h"
#include "run/lookup_index.h"
#include "run/report_words.h"
#include "import/class_words.h"
#include "import/import_tables.h"
#include "base/control_characters.h"
#include "platform/locked_file.h"
#include "import/timetable_file.h"
#include "platform/code_pages.h"
#include "platform/files.h"
#include "charset/unicode.h"
#include "text/reading_notes.h"
#include "text/record.h"
#include "text/trim.h"
#include "text/tuxa_files.h"
#include "text/whole_file.h"

namespace tht {
namespace {

using namespace horalina;

// The index of the first title line of `lines`, among the first `count`.
std::optional<std::size_t> titleIndex(const TextLines& lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (const std::string_view line = lines.line(i); !line.empty() && line[0] == '0') return i;
    return std::nullopt;
}

// Columns 52-59 of title line i, with the characters of that line that
// became "?" on their way into the tables' page told in the report.
std::string centreOf(const TextLines& lines, std::size_t i, TableReport& report) {
    const auto number = static_cast<std::int64_t>(i) + 1;
    for (const CharacterLost& lost : lines.notes().characters.lost)
        if (lost.line == number)
            report.changedLine(lost.unreadable ? msg::drop::kUnreadableCharacter : msg::drop::kLostCharacter, number,
                               lost.value, tuxa::asignaturas.fileName);
    std::string code(rawSlice(lines.line(i), 52, 8));
    // The code stands in the timetable's title and trailer: a control
    // character in it would break their lines.
    bool control = false;
    for (char& c : code)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
            control = true;
        }
    if (control)
        report.drop(msg::drop::kControlInTitle, number,
                    msg::report::labelled(msg::report::kCentre,
                                          toUtf8(windows1252().decode(rawSlice(lines.line(i), 52, 8)))),
                    tuxa::asignaturas.fileName);
    return code;
}

// Columns 52-59 of the subjects file's first title line, exactly as they
// stand. The title is the file's first line: its beginning is read, and the
// whole file, which may be millions of lines, only when no title is there.
std::string centreCode(const RunContext& ctx, TableReport& report) {
    const std::filesystem::path path = ctx.tuxaPath(tuxa::asignaturas.fileName);
    std::string beginning(1 << 16, '\0');
    bool whole = false;
    {
        InputFile file(path);
        std::size_t got = 0;
        for (std::size_t n; got < beginning.size() && (n = file.read(beginning.data() + got, beginning.size() - got)) > 0;)
            got += n;
        beginning.resize(got);
        whole = got >= file.size();
    }
    const TextLines lines = TextLines::fromBytes(beginning, *ctx.codePage, ctx.guessUtf8);
    // The last line of a beginning may go on after it.
    const std::size_t complete = whole || lines.size() == 0 ? lines.size() : lines.size() - 1;
    if (const auto title = titleIndex(lines, complete)) return centreOf(lines, *title, report);
    if (whole) return {};
    const TextLines all = TextLines::load(path, *ctx.codePage, ctx.guessUtf8);
    if (const auto title = titleIndex(all, all.size())) return centreOf(all, *title, report);
    return {};
}

// The day's letter for its number; any other text is written as it is.
void dayLetter(std::string_view dayText, std::string& out) {
    if (dayText.size() == 1) {
        const char32_t digit = static_cast<unsigned char>(dayText[0]);
        if (const auto letter = days::letter(std::u32string_view(&digit, 1))) {
            out.assign(1, static_cast<char>(*letter));
            return;
        }
    }
    out.assign(dayText);
}

// Text of the tables' page as the report shows it.
std::string shown(std::string_view tablePageText) { return reportText(tablePageText); }

// Values wider than their column: each shifts the rest of its line, which
// TUXA then reads wrongly. Counted per column, with the first one shown.
class WideValues {
public:
    void check(const DetailValues& v, std::int64_t record) {
        for (std::size_t i = 0; i < std::size(kDetailColumns); ++i) {
            const std::string& value = v.*kDetailColumns[i].value;
            if (value.size() <= kDetailColumns[i].width) continue;
            Seen& seen = seen_[i];
            if (seen.count++ == 0) {
                seen.firstRecord = record;
                seen.firstValue = shown(value);
            }
        }
    }
    void note(TableReport& report) const {
        for (std::size_t i = 0; i < std::size(kDetailColumns); ++i)
            if (seen_[i].count > 0)
                report.warnings.push_back(msg::warn::valueWiderThanColumn(
                    std::string(kDetailColumns[i].source), kDetailColumns[i].width, seen_[i].count,
                    seen_[i].firstRecord, seen_[i].firstValue));
    }

private:
    struct Seen {
        std::int64_t count = 0, firstRecord = 0;
        std::string firstValue;
    };
    Seen seen_[std::size(kDetailColumns)];
};

// A control character never goes raw into the timetable: each becomes a
// space, and the entry is told with the value as it was.
void scrubControls(DetailValues& v, std::int64_t record, ClassWords& words, TableReport& report) {
    const struct {
        std::string DetailValues::*value;
        std::string_view label;
    } fields[] = {
        {&DetailValues::slot, msg::report::kSlot},       {&DetailValues::day, msg::report::kDay},
        {&DetailValues::teacher, msg::report::kTeacher}, {&DetailValues::group, msg::report::kGroup},
        {&DetailValues::task, msg::report::kTask},       {&DetailValues::subject, msg::report::kSubject},
        {&DetailValues::room, msg::report::kRoom},       {&DetailValues::suffix, msg::report::kIdentifier},
    };
    for (const auto& f : fields) {
        std::string& value = v.*f.value;
        if (!hasControl(value)) continue;
        report.noteRecord(msg::drop::kControlInSolution, record,
                          words.current() + ": " + msg::report::labelled(f.label, shown(value)), Soluc::name);
        controlsToSpaces(value);
    }
}

// One detail line per entry of the solution, in the solution's order, each
// written to the timetable as it is made. The values and the line are buffers
// kept across entries: a solution has millions of them. An entry that lost or
// changed something is told as people know the class (ClassWords).
void addDetailLines(ImportTables& t, TimetableFile& timetable, TableReport& report) {
    WideValues wide;
    ClassWords words(t);
    std::vector<std::string> slot(3), key(1);
    DetailValues v;
    std::string line;

    // A group or room code as its table holds it (the same text: the key
    // matched it exactly), else the entry's own code cut to the column.
    auto codeIn = [&](LookupIndex& index, const Field<Soluc>& own, const msg::Problem& missing, std::int64_t record,
                      std::string& out) {
        t.solution.readText(own, key[0]);
        if (index.find(key)) {
            out = key[0];
            return;
        }
        if (!key[0].empty())  // a blank code (a duty) is nothing amiss
            report.noteRecord(missing, record, words.current(), Soluc::name);
        out.assign(key[0], 0, 10);
    };

    for (t.solution.first(); !t.solution.eof(); t.solution.next()) {
        ++report.linesRead;
        const std::int64_t record = t.solution.recordNumber();
        if (t.solution.readInteger(Soluc::DIA) == 0) {
            report.noteRecord(msg::drop::kDayZero, record, words.current(), Soluc::name);
            continue;
        }
        t.solution.readText(Soluc::DIA, slot[0]);
        t.solution.readText(Soluc::HORA, slot[1]);
        t.solution.readText(Soluc::MARCO, slot[2]);
        slot[2].resize(std::min<std::size_t>(slot[2].size(), 1));
        // The first slot in stored order with this day, hour and frame.
        if (const auto found = t.slots.index.find(slot)) {
            v.slot = t.slots.index.value(*found, ImportTables::kSlotCode);
        } else {
            v.slot.clear();
            report.noteRecord(msg::drop::kSlotNotInDiashorast, record, words.current(), Soluc::name);
        }
        dayLetter(slot[0], v.day);
        t.solution.readText(Soluc::PROF, v.teacher);

        codeIn(t.groups.index, Soluc::CODGRUPO, msg::drop::kSolutionGroupNotInGrupost, record, v.group);

        t.solution.readText(Soluc::TAREA, key[0]);
        if (const auto found = t.subjects.index.find(key)) {
            v.task = t.subjects.index.value(*found, ImportTables::kTask);
        } else {
            v.task = "LEC";
            report.noteRecord(msg::drop::kTaskNotInAsignomt, record,
                              words.current() + ": " + msg::report::labelled(msg::report::kTask, shown(key[0])),
                              Soluc::name);
        }

        v.suffix.clear();
        t.solution.readText(Soluc::ASIG, key[0]);
        if (const auto found = t.subjects.index.find(key)) {
            v.subject = t.subjects.index.value(*found, ImportTables::kTuxaSubject);
            if (v.subject == "RE") v.suffix = "   ";
            v.suffix += AllTrim(t.subjects.index.value(*found, ImportTables::kTuxaIdentifier));
        } else {
            v.subject.assign(key[0], 0, 20);
            if (!key[0].empty())
                report.noteRecord(msg::drop::kSolutionSubjectNotInAsignomt, record, words.current(), Soluc::name);
        }

        codeIn(t.rooms.index, Soluc::AULA, msg::drop::kRoomNotInAulat, record, v.room);
        scrubControls(v, record, words, report);
        wide.check(v, record);
        detailLine(v, line);
        timetable.add(std::string_view(line));
        ++report.written;
    }
    wide.note(report);
}

}  // namespace

RunResult importar(const RunContext& ctx) {
    if (auto missing = missingTuxaFolder(ctx, 0)) return *missing;
    RunResult result;
    result.reports.reserve(3);  // two recoveries' notices may follow: `report` stays valid
    TableReport& report = result.reports.emplace_back(TableReport{.table = std::string(kTimetableFileName)});
    try {
        requireListableFolder(pathFromUtf8(ctx.dirTxt));
        // The timetable is replaced, and the old one kept, under the TUXA
        // folder's own lock: one writer at a time there. A school that keeps
        // both in one folder holds it once, alone.
        const std::filesystem::path tuxaFolder = pathFromUtf8(ctx.dirTxt);
        std::error_code ec;
        const bool oneFolder = std::filesystem::equivalent(tuxaFolder, ctx.htemp, ec);
        const RunLock lock = RunLock::take(ctx.htemp, oneFolder ? RunLock::Use::Alone : RunLock::Use::Shared);
        noteRecovery(ctx, lock.recovered(), result.reports);
        std::optional<RunLock> tuxaLock;
        bool keep = ctx.keepReplaced;
        if (!oneFolder) {
            try {
                tuxaLock.emplace(RunLock::take(tuxaFolder, RunLock::Use::Alone));
                noteRecovery(tuxaFolder, tuxaLock->recovered(), result.reports);
            } catch (const Error& e) {
                if (e.is(RunError::FolderBusy)) throw;
                // A folder with no room for our files (a path at its limit) still
                // takes the timetable, replaced as one rename, with no copy kept.
                keep = false;
                report.warnings.push_back(msg::warn::timetableNotKept(e.what()));
            }
        }
        const std::string centre = centreCode(ctx, report);
        TimetableFile timetable(ctx.dirTxt, *ctx.codePage);
        timetable.add(titleLine(centre, ctx.clock()));
        ImportTables tables(ctx.htemp);
        if (tables.solution.recordCount() == 0) report.warnings.push_back(msg::warn::emptySolution());
        addDetailLines(tables, timetable, report);
        tables.close();
        timetable.add(trailerLine(centre, ctx.clock(), timetable.lines() - 1));
        // Said before the commit: the report that takes its name with the timetable says it.
        result.status = 1;
        // A TUXA folder that took no lock of ours takes no journal either: the
        // timetable is one rename there, and the report follows it.
        const std::filesystem::path kept = timetable.commit(keep ? std::optional(ctx.clock()) : std::nullopt,
                                                            keep ? reportInCommit(ctx, result, true) : LastFile{});
        if (keep) result.keptSet = kept;
    } catch (const Error& e) {
        result.outcome = RunOutcome::Stopped;
        result.status = 0;  // no timetable was written
        result.error = e;
        return result;
    }
    ctx.show(msg::kRunFinished);
    return result;
}

}  // namespace tht
