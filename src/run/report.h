#pragma once
// What a step did, for the command line's summary and the run report: lines
// read, records written, and the three kinds of things to tell: data lost or
// changed (every line dropped or record that took a fallback, by reason, with
// its number and the values that name it), warnings and notes. It changes
// nothing that the run shows or writes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "run/table_changes.h"

namespace tht {

// Data lost or changed, of one kind, in one file or table.
struct DropGroup {
    std::string reason;
    std::string_view advice;            // what was done and what to do, from the catalogue
    bool records = false;               // numbers are records of a table, not lines of a file
    bool changed = false;               // the lines were carried, with a value changed, not dropped
    std::string source;                 // the file or table the numbers count in; empty: the report's table
    std::int64_t count = 0;
    std::vector<std::int64_t> numbers;  // every one, in the order met
    // The values of each drop, one after another: a district drops many lines,
    // so they share one buffer instead of a string each.
    std::string values;
    std::vector<std::uint32_t> valueEnds;
    // Records made from a file's line: that file, and the line of each record in
    // the order of `numbers`. Empty: the records came from no line.
    std::string lineFile;
    std::vector<std::int64_t> lines;

    // "2 líneas descartadas: reason", as the summary and the report head the group.
    std::string heading() const;

    std::string_view value(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : valueEnds[i - 1];
        return std::string_view(values).substr(begin, valueEnds[i] - begin);
    }
};

// The line of a file a record was made from.
struct SourceLine {
    std::string_view file;
    std::int64_t line = 0;
};

struct TableReport {
    static constexpr std::size_t kFirstNumbers = 5;  // the summary lists no more per reason

    std::string table;           // "ASIGNOMT", or "TUXA_HORARIO.TXT" for the timetable
    bool fileMissing = false;    // the step found no input file and changed nothing
    bool warningsOnly = false;   // not a step's table but Horalina's folder: nothing was read or written
    std::int64_t linesRead = 0;  // data lines, or entries of SOLUC
    std::int64_t written = 0;    // records or detail lines written
    std::vector<DropGroup> drops{};
    // What looked odd in the input although the run went on: a file that may
    // be cut short, text lost after a NUL, characters the code page could not
    // read, values wider than their column. Spanish, naming file and line.
    std::vector<msg::Warning> warnings{};
    // Information only, not a problem: how a file was read (as UTF-8, in
    // UTF-16, its lines ended by CRs), an earlier interrupted commit completed.
    std::vector<std::string> notes{};
    // What the new table changed against the one it replaced; nothing when
    // the step replaced no table.
    std::optional<TableChanges> changes{};

    // A line of the file `source` that yielded nothing or changed, with the values that name it.
    void drop(const msg::Problem& reason, std::int64_t line, std::string_view value, std::string_view source) {
        add(reason, line, false, value, source);
    }
    // A line of the file `source` carried with a value changed, the value naming what changed.
    void changedLine(const msg::Problem& reason, std::int64_t line, std::string_view value, std::string_view source) {
        add(reason, line, false, value, source).changed = true;
    }
    // A record (of `source`, else of this report's table) that yielded nothing or took a fallback.
    void noteRecord(const msg::Problem& reason, std::int64_t record, std::string_view value,
                    std::string_view source = {}) {
        add(reason, record, true, value, source);
    }
    // A record of this report's table, made from `from`, that took a fallback.
    void noteRecord(const msg::Problem& reason, std::int64_t record, std::string_view value, SourceLine from);

    std::int64_t dropCount() const;

private:
    DropGroup& add(const msg::Problem& reason, std::int64_t number, bool records, std::string_view value,
                   std::string_view source);
};

// The summary the command line prints on standard error, one block per table.
std::string formatSummary(const std::vector<TableReport>& reports);

// Tables were compared, and none had a table before it: said once, not per table.
bool firstExport(const std::vector<TableReport>& reports);

// Every warning of the reports, each behind its table's name.
std::vector<msg::Warning> allWarnings(const std::vector<TableReport>& reports);

}  // namespace tht
