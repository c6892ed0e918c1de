#include "run/run_report.h"

#include <algorithm>
#include <cstdio>

#include "base/control_characters.h"
#include "base/messages.h"
#include "platform/atomic_file.h"
#include "run/report.h"
#include "platform/files.h"

namespace tht {
namespace {

std::string dateText(const LocalDateTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return text;
}

std::string_view kindText(RunKind kind) {
    switch (kind) {
        case RunKind::Import: return msg::report::kImport;
        case RunKind::Check: return msg::report::kCheck;
        case RunKind::Restore: return msg::report::kRestore;
        default: return msg::report::kExport;
    }
}

std::string_view outcomeText(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::FolderMissing: return msg::report::kFolderMissing;
        case RunOutcome::Stopped: return msg::report::kStopped;
        default: return msg::report::kCompleted;
    }
}

void field(std::string& out, std::string_view name, std::string_view value) {
    out.append(name).append(": ").append(value).append("\n");
}

void tableLine(std::string& out, const TableReport& r) {
    out.append("  ").append(r.table).append(": ");
    if (r.fileMissing) out.append(msg::report::kNoInputFile);
    else out += msg::summary::writtenOfRead(r.written, r.linesRead);
    out += "\n";
}

// Entry i of the group: where it is and the values that name it.
std::string dropEntry(const TableReport& r, const DropGroup& g, std::size_t i) {
    const std::string_view source = g.source.empty() ? std::string_view(r.table) : std::string_view(g.source);
    const std::string value = shownControls(g.value(i));
    // A record is found by the line it was made from: the line is what the secretary can correct.
    if (i < g.lines.size()) return msg::report::recordLine(g.lineFile, g.lines[i], source, g.numbers[i], value);
    return msg::report::dropLine(source, g.numbers[i], g.records, value);
}

// Each kind of lost or changed data of a table: what it is and how many,
// what was done and what to do, then every line or record by its values.
void dropBlock(std::string& out, const TableReport& r, const DropGroup& g) {
    out.append("\n  ").append(msg::report::dropHeading(r.table, g.reason, g.count, g.records, g.changed)).append("\n");
    if (!g.advice.empty()) out.append("    ").append(g.advice).append("\n");
    for (std::size_t i = 0; i < g.numbers.size(); ++i) out.append("    - ").append(dropEntry(r, g, i)).append("\n");
}

void recordList(std::string& out, std::string_view kind, const RecordList& list) {
    if (list.count == 0) return;
    out.append("    ").append(kind).append(":\n");
    for (const RecordLabel& r : list.listed)
        out.append("      ").append(msg::changes::recordLine(r.code, r.name, r.before)).append("\n");
    if (list.count > static_cast<std::int64_t>(list.listed.size()))
        out.append("      ").append(msg::changes::more(list.count - static_cast<std::int64_t>(list.listed.size()))).append("\n");
}

// Each replaced table against the one it replaced, by its codes.
void changesSection(std::string& out, const std::vector<TableReport>& reports) {
    namespace c = msg::changes;
    if (std::ranges::none_of(reports, [](const TableReport& r) { return r.changes.has_value(); })) return;
    out.append("\n").append(c::kTitle).append(":\n");
    if (firstExport(reports)) {
        out.append("  ").append(c::kFirstExport).append("\n");
        return;
    }
    for (const TableReport& r : reports) {
        if (!r.changes) continue;
        const TableChanges& t = *r.changes;
        out.append("  ");
        if (!t.hadTable) out += c::noPrevious(r.table, t.after);
        else if (!t.any()) out += c::unchanged(r.table, t.keys, t.after);
        else out += c::tableLine(r.table, t.keys, t.before, t.after, t.added.count, t.removed.count, t.changed.count);
        out += "\n";
        if (!t.hadTable) continue;
        recordList(out, c::kAdded, t.added);
        recordList(out, c::kRemoved, t.removed);
        recordList(out, c::kChanged, t.changed);
    }
}

// More than the whole text can take, so that it is made in one block: the
// report of a district that drops every entry runs to tens of megabytes, and
// a text grown step by step would hold two copies at each step. Room that is
// never written costs no memory.
std::size_t roomFor(const RunResult& result) {
    constexpr std::size_t kLine = 128;  // a drop's line without its names and value
    std::size_t n = 4096 + (result.error ? std::string_view(result.error->what()).size() : 0);
    for (const TableReport& r : result.reports) {
        n += kLine + r.table.size();
        for (const DropGroup& g : r.drops)
            n += kLine + g.reason.size() + g.advice.size() + g.values.size() +
                 g.numbers.size() * (kLine + r.table.size() + g.source.size() + g.lineFile.size());
        for (const msg::Warning& w : r.warnings) n += kLine + r.table.size() + w.text.size() + w.advice.size();
        for (const std::string& note : r.notes) n += kLine + r.table.size() + note.size();
        if (r.changes)
            for (const RecordList* list : {&r.changes->added, &r.changes->removed, &r.changes->changed})
                for (const RecordLabel& l : list->listed) n += kLine + l.code.size() + l.name.size() + l.before.size();
    }
    return n;
}

}  // namespace

std::string formatTablesOrigin(const std::string& tuxaFolder, const LocalDateTime& when) {
    std::string out(msg::origin::kTitle);
    out.append("\n\n");
    field(out, msg::report::kTuxaFolder, shownControls(tuxaFolder));
    field(out, msg::report::kDate, dateText(when));
    out.append("\n").append(msg::origin::kPurpose).append("\n");
    return out;
}

std::string formatRunReport(const RunReportFacts& facts, const RunResult& result) {
    namespace m = msg::report;
    std::string out;
    out.reserve(roomFor(result));
    out.append(m::kTitle).append("\n\n");
    field(out, m::kRun, kindText(facts.kind));
    field(out, m::kDate, dateText(facts.when));
    field(out, m::kTuxaFolder, shownControls(facts.tuxaFolder));
    field(out, m::kHoralinaFolder, shownControls(facts.horalinaFolder));
    // A check that completed changed nothing: it says what the export would leave.
    const bool checked = facts.kind == RunKind::Check && result.outcome == RunOutcome::Completed;
    // A commit through whose folder could not be flushed replaced the files all the same.
    const bool notDurable = result.error && result.error->is(FileError::ReplacedNotDurable);
    field(out, m::kOutcome, checked ? m::kChecked : notDurable ? m::kStoppedNotDurable : outcomeText(result.outcome));
    if (!result.status) field(out, m::kStatus, m::kStatusUnchanged);
    else field(out, m::kStatus, checked ? m::checkStatusText(*result.status) : m::statusText(*result.status));
    if (result.error) field(out, m::kError, shownControls(result.error->what()));
    if (result.restoredSet) field(out, m::kRestored, shownControls(displayPath(*result.restoredSet)));
    if (result.keptSet)
        field(out, m::kKept,
              result.keptSet->empty() ? std::string(m::kKeptNothing) : shownControls(displayPath(*result.keptSet)));

    // A block of Horalina's folder (a commit put right) has only warnings and
    // notes: they are told below with the others.
    const auto hasCounts = [](const TableReport& r) { return !r.warningsOnly; };
    if (std::ranges::any_of(result.reports, hasCounts)) {
        out.append("\n").append(m::kTables).append(":\n");
        for (const TableReport& r : result.reports)
            if (hasCounts(r)) tableLine(out, r);
    }

    changesSection(out, result.reports);

    const RunProblems problems = problemsOf(result);
    out.append("\n").append(m::kLostData).append(":\n");
    if (problems.dropped == 0) out.append("  ").append(m::kNoLostData).append("\n");
    for (const TableReport& r : result.reports)
        for (const DropGroup& g : r.drops) dropBlock(out, r, g);

    out.append("\n").append(m::kWarnings).append(":\n");
    if (problems.warnings == 0) out.append("  ").append(m::kNoWarnings).append("\n");
    for (const msg::Warning& w : allWarnings(result.reports)) {
        out.append("  - ").append(shownControls(w.text)).append("\n");
        if (!w.advice.empty()) out.append("    ").append(w.advice).append("\n");
    }

    out.append("\n").append(m::kNotes).append(":\n");
    if (problems.notes == 0) out.append("  ").append(m::kNoNotes).append("\n");
    for (const TableReport& r : result.reports)
        for (const std::string& n : r.notes)
            out.append("  - ").append(r.table).append(": ").append(shownControls(n)).append("\n");

    out.append("\n").append(m::totals(problems.dropped, problems.warnings, problems.notes)).append("\n");
    return out;
}

RunProblems problemsOf(const RunResult& result) {
    RunProblems p;
    for (const TableReport& r : result.reports) {
        p.dropped += r.dropCount();
        p.warnings += static_cast<std::int64_t>(r.warnings.size());
        p.notes += static_cast<std::int64_t>(r.notes.size());
    }
    return p;
}

std::vector<std::string> firstProblems(const std::vector<TableReport>& reports, std::size_t n) {
    std::vector<std::string> out;
    const std::vector<msg::Warning> warnings = allWarnings(reports);
    const auto isBigChange = [](const msg::Warning& w) { return w.advice == msg::warn::kBigChange.advice; };
    // A table that lost a third of its records is most often the wrong TUXA
    // folder: it goes first, beside the offer to undo, whatever else was lost.
    for (const msg::Warning& w : warnings)
        if (isBigChange(w) && out.size() < n) out.push_back(shownControls(w.text));
    for (const TableReport& r : reports)
        for (const DropGroup& g : r.drops)
            for (std::size_t i = 0; i < g.numbers.size(); ++i) {
                if (out.size() == n) return out;
                out.push_back(msg::report::boxLine(g.reason, dropEntry(r, g, i)));
            }
    for (const msg::Warning& w : warnings)
        if (!isBigChange(w) && out.size() < n) out.push_back(shownControls(w.text));
    return out;
}

std::filesystem::path defaultReportPath(const std::filesystem::path& htemp) {
    return htemp / std::string(msg::report::kFileName);
}

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

void appendWithCrLf(std::string_view text, std::string& bytes) {
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
}

}  // namespace

std::string reportFileBytes(const std::string& text) {
    std::string bytes(kUtf8Bom);
    bytes.reserve(text.size() + text.size() / 16 + 3);
    appendWithCrLf(text, bytes);
    return bytes;
}

PreparedFile prepareRunReport(const std::filesystem::path& file, const std::string& text) {
    AtomicFile out(file, AtomicFile::AtName::ReplaceLink);
    // A piece at a time: the report of a district that drops every entry
    // runs to tens of megabytes, and needs no second copy in memory.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string bytes(kUtf8Bom);
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        appendWithCrLf(std::string_view(text).substr(at, kPiece), bytes);
        out.write(bytes);
        bytes.clear();
    }
    out.write(bytes);
    return std::move(out).prepare();
}

std::optional<std::string> saveRunReport(const std::filesystem::path& file, const std::string& text) {
    try {
        prepareRunReport(file, text).commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        return msg::report::notWritten(displayPath(file), e.what());
    }
}

}  // namespace tht
