/*
 * Groups each table's drops by reason text and source, and renders a list of reports as the
 * command line's summary. Every drop, changedLine and noteRecord call goes through add, which
 * finds or creates the group and appends the number and value to its shared buffer. formatSummary
 * walks the reports in order and asks firstExport whether to report a missing previous table per
 * table or once at the end.
 */
#include "run/report.h"

#include <algorithm>

#include "base/control_characters.h"
#include "base/messages.h"
#include "base/numbers.h"

namespace tht {

DropGroup& TableReport::add(const msg::Problem& reason, std::int64_t number, bool records, std::string_view value,
                            std::string_view source) {
    DropGroup* group = nullptr;
    // Groups match on reason text and source only, so records and advice come from the call that
    // created the group.
    for (auto& g : drops)
        if (g.reason == reason.text && g.source == source) group = &g;
    if (!group) {
        group = &drops.emplace_back();
        group->reason = reason.text;
        group->advice = reason.advice;
        group->records = records;
        group->source = source;
    }
    ++group->count;
    group->numbers.push_back(number);
    group->values += value;
    // These end offsets let DropGroup::value slice the buffer: values "ab" then "cde" give ends 2
    // and 5, so value(1) is "cde".
    group->valueEnds.push_back(static_cast<std::uint32_t>(group->values.size()));
    return *group;
}

std::string DropGroup::heading() const {
    return changed ? msg::summary::changedLines(count, reason) : msg::summary::dropped(count, records, reason);
}

void TableReport::noteRecord(const msg::Problem& reason, std::int64_t record, std::string_view value,
                             SourceLine from) {
    DropGroup& group = add(reason, record, true, value, {});
    // Each call overwrites the file, so the group keeps only the latest one.
    group.lineFile = from.file;
    group.lines.push_back(from.line);
}

std::int64_t TableReport::dropCount() const {
    std::int64_t n = 0;
    for (const auto& g : drops) n += g.count;
    return n;
}

std::string formatSummary(const std::vector<TableReport>& reports) {
    std::string out;
    for (const auto& r : reports) {
        out += r.table + ":";
        // A missing file gets this single line, and its drops, changes, warnings and notes are
        // skipped.
        if (r.fileMissing) {
            out.append(" ").append(msg::summary::kNoInputFile).append("\n");
            continue;
        }
        if (!r.warningsOnly) out.append(" ").append(msg::summary::writtenOfRead(r.written, r.linesRead));
        out += '\n';
        for (const auto& g : r.drops) {
            out += "  " + g.heading();
            out.append(" (").append(msg::summary::numbersLabel(g.count, g.records)).append(" ");
            // With kFirstNumbers at 5, a group of 7 prints five numbers followed by ", ...".
            const std::size_t shown = std::min(g.numbers.size(), TableReport::kFirstNumbers);
            for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + decimalText(g.numbers[i]);
            if (g.count > static_cast<std::int64_t>(shown)) out += ", ...";
            out += ")\n";
        }
        // When there was no previous table, the per-table line appears only if firstExport is
        // false; otherwise the closing line covers every table.
        if (r.changes && r.changes->hadTable)
            out += "  " + msg::changes::summaryLine(r.changes->added.count, r.changes->removed.count,
                                                    r.changes->changed.count) + "\n";
        else if (r.changes && !firstExport(reports))
            out.append("  ").append(msg::changes::kSummaryNoPrevious).append("\n");
        for (const auto& w : r.warnings)
            out.append("  ").append(msg::summary::kWarning).append(": ").append(shownControls(w.text)).append("\n");
        for (const auto& n : r.notes)
            out.append("  ").append(msg::summary::kNote).append(": ").append(shownControls(n)).append("\n");
    }
    if (firstExport(reports)) out.append(msg::changes::kFirstExport).append("\n");
    return out;
}

bool firstExport(const std::vector<TableReport>& reports) {
    // The result is true only if some report was compared and none had a table before it, so an
    // empty list gives false.
    bool compared = false;
    for (const TableReport& r : reports) {
        if (!r.changes) continue;
        if (r.changes->hadTable) return false;
        compared = true;
    }
    return compared;
}

std::vector<msg::Warning> allWarnings(const std::vector<TableReport>& reports) {
    std::vector<msg::Warning> out;
    for (const auto& r : reports)
        for (const auto& w : r.warnings) out.push_back({r.table + ": " + w.text, w.advice});
    return out;
}

}  // namespace tht
