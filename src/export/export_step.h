#pragma once
// The shape every export step shares: find its TUXA file (or show the
// file's message and change nothing), read it as the file table says,
// create its table, turn the data lines into records while counting what was
// read, written and dropped, and close. Each step keeps only what is its own.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/control_characters.h"
#include "run/table_comparison.h"
#include "run/report.h"
#include "run/run_context.h"
#include "run/schema_table.h"
#include "export/steps.h"
#include "charset/unicode.h"
#include "platform/code_pages.h"
#include "text/line_reader.h"
#include "text/record.h"
#include "text/tuxa_files.h"
#include "text/whole_file.h"

namespace tht {

// The path of the file when it was there as the steps began (reading it
// then fails if it is gone). Otherwise shows the file's message, marks the
// report and gives nothing.
std::optional<std::filesystem::path> findInput(const ExportContext& ctx, const TuxaFile& file, TableReport& report);

// A data line and its 1-based number in the file, as bytes of the tables'
// page (windows-1252): one byte per character, whatever the file's page was.
struct DataLine {
    std::string_view text;
    std::int64_t number;
    // Some character of the line was one the tables' page cannot hold, now "?":
    // two codes that differed there may be the same here.
    bool altered = false;
    operator std::string_view() const noexcept { return text; }
};

// The data lines of one TUXA file, read as its entry in the file table says,
// each in the tables' page.
class DataLines {
public:
    DataLines(const std::filesystem::path& path, const TuxaFile& file, const ExportContext& ctx);

    // f(DataLine) for each data line, in file order.
    template <class F>
    void forEach(F&& f) {
        for (DataLine line; next(line);) f(line);
    }

    // How the file was read and what looked odd in the lines read so far,
    // into the report's notes and warnings, and each character lost.
    void noteOddities(TableReport& report) const;
    // The file's own name, for the report.
    const std::string& fileName() const noexcept { return fileName_; }
    // Whole-file reading: the line at which a NUL ended the text.
    std::optional<std::int64_t> lineCutAtNul() const;

private:
    bool next(DataLine& line);
    // The next line into line, false at the end.
    bool nextLine(std::string_view& line, std::int64_t& number, bool& changed);

    const TuxaFile* file_;
    std::string name_;  // the file's path, for warnings
    std::string fileName_;
    const CodePage* codePage_;
    std::variant<LineReader, TextLines> source_;
    std::size_t nextIndex_ = 0;     // of TextLines
    std::size_t nextLost_ = 0;      // of TextLines: the first character lost at or after that line
    bool endsWithTrailer_ = false;  // the last line that is not blank is the trailer line ("9")
};

// What a reader met in a file, `file` its path and `fileName` its own name:
// how it was read as the report's notes, what looked odd as its warnings, and
// each character that became "?" as a line carried with a value changed.
void noteReading(const ReadingNotes& notes, const std::string& file, const std::string& fileName,
                 const CodePage& codePage, TableReport& report);

// What became of one data line.
struct LineResult {
    const msg::Problem* dropReason = nullptr;  // none: its record was written
    std::string value;                         // the values that name the line, as the report shows them
    static LineResult written() { return {}; }
    static LineResult dropped(const msg::Problem& reason, std::string value) { return {&reason, std::move(value)}; }
};

// A value of a line as the report shows it: UTF-8.
inline std::string valueText(std::string_view v) { return toUtf8(windows1252().decode(v)); }

// The stretches of a line that hold control characters, each as far as the
// blanks that part its columns, quoted, as the report shows them.
std::string controlStretches(std::string_view line);

// One record per data line: onLine(line, table) fills the record just
// appended, or drops the line with its reason. A control character never
// goes raw into a table: a space takes its place, and the line is told.
template <class Schema, class OnLine>
void appendRecords(DataLines& lines, SchemaTable<Schema>& table, TableReport& report, OnLine&& onLine) {
    std::string scrubbed;  // reused across lines
    lines.forEach([&](const DataLine& read) {
        ++report.linesRead;
        DataLine line = read;
        if (hasControl(read.text)) {
            report.drop(msg::drop::kControlInTuxa, read.number, controlStretches(read.text), lines.fileName());
            scrubbed.assign(read.text);
            controlsToSpaces(scrubbed);
            line.text = scrubbed;
        }
        table.append();
        const LineResult result = onLine(line, table);
        if (!result.dropReason) {
            table.post();
            ++report.written;
        } else {
            table.cancel();
            report.drop(*result.dropReason, line.number, result.value, lines.fileName());
        }
    });
}

// What the step's new table changed against the one it replaces, into the
// report; a big loss is a warning. An old table that cannot be read costs the
// comparison, never the export: that is a warning too.
void noteChanges(const ExportContext& ctx, const TableCodes& codes, TableReport& report);

// A whole step: body(lines, table, report) between finding the input and
// closing the new table.
template <class Schema, class Body>
TableReport exportTable(const ExportContext& ctx, const TuxaFile& input, Body&& body) {
    TableReport report{.table = std::string(Schema::name)};
    const auto path = findInput(ctx, input, report);
    if (!path) return report;
    DataLines lines(*path, input, ctx);
    SchemaTable<Schema> table = SchemaTable<Schema>::create(ctx.tables, ctx.clock);
    body(lines, table, report);
    lines.noteOddities(report);
    table.close();
    noteChanges(ctx, TableCodes::of<Schema>(), report);
    return report;
}

// A step whose records are its data lines, one for one.
template <class Schema, class OnLine>
TableReport exportLines(const ExportContext& ctx, const TuxaFile& input, OnLine&& onLine) {
    return exportTable<Schema>(ctx, input, [&](DataLines& lines, SchemaTable<Schema>& table, TableReport& report) {
        appendRecords(lines, table, report, onLine);
    });
}

}  // namespace tht
