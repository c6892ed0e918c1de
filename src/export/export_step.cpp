/*
 * Shared machinery of the export steps. ExportContext records once, as the steps begin, which TUXA
 * files exist as files, and findInput answers from that record. DataLines reads one file either
 * whole or line by line, as its file-table entry says, and hands out only its data lines, each
 * with its number and whether a character was lost. noteReading and noteOddities turn what the
 * reader met into report notes and warnings. noteChanges compares each new table with the one it
 * replaces.
 */
#include "export/export_step.h"

#include <algorithm>

#include "base/messages.h"
#include "platform/code_pages.h"
#include "platform/files.h"
#include "charset/unicode.h"
#include "text/byte_order_mark.h"
#include "text/trim.h"

namespace tht {
namespace {

// The variant keeps whichever reader was chosen, and DataLines dispatches on it for every line.
std::variant<LineReader, TextLines> openLines(const std::filesystem::path& path, const TuxaFile& file,
                                              const RunContext& ctx) {
    if (file.reading == Reading::WholeFile) return TextLines::load(path, *ctx.codePage, ctx.guessUtf8);
    return LineReader::open(path, *ctx.codePage, ctx.guessUtf8);
}

// Both readers expose notes(), so the visit yields the same reference type whichever reader is
// held.
const ReadingNotes& notesOf(const std::variant<LineReader, TextLines>& source) {
    return std::visit([](const auto& s) -> const ReadingNotes& { return s.notes(); }, source);
}

}  // namespace

ExportContext::ExportContext(const RunContext& run, TableBatch& batch) : RunContext(run), tables(batch) {
    const std::filesystem::path folder = pathFromUtf8(dirTxt);
    // found_ is indexed like tuxa::all, so foundAtStart finds a file's slot by its pointer; a file
    // not found leaves its slot empty.
    for (std::size_t i = 0; i < tuxa::all.size(); ++i) {
        // A folder under a file's name is no file: it is missing, as it always was.
        std::optional<std::filesystem::path> found = findEntry(folder, tuxa::all[i]->fileName);
        if (found && !folderExists(*found)) found_[i] = std::move(found);
    }
}

const std::optional<std::filesystem::path>& ExportContext::foundAtStart(const TuxaFile& file) const {
    // Matching is by address, so the TuxaFile passed in must be one of the objects listed in
    // tuxa::all, not a copy of one.
    for (std::size_t i = 0; i < tuxa::all.size(); ++i)
        if (tuxa::all[i] == &file) return found_[i];
    throw Error(FileError::Unreadable, {.file = std::string(file.fileName)});  // not a file of the table
}

std::optional<std::filesystem::path> findInput(const ExportContext& ctx, const TuxaFile& file, TableReport& report) {
    if (const auto& path = ctx.foundAtStart(file)) return path;
    // exportar turns this mark into a run status of -1; a file with an empty message is marked
    // silently.
    report.fileMissing = true;
    if (!file.missingMessage.empty()) ctx.show(file.missingMessage);
    return std::nullopt;
}

DataLines::DataLines(const std::filesystem::path& path, const TuxaFile& file, const ExportContext& ctx)
    : file_(&file), name_(displayPath(path)), fileName_(displayPath(path.filename())), codePage_(ctx.codePage),
      source_(openLines(path, file, ctx)) {}

bool DataLines::next(DataLine& line) {
    for (std::string_view text; nextLine(text, line.number, line.altered);) {
        // A blank line leaves the flag unchanged, so blank lines after the "9" trailer do not
        // bring the no-trailer warning. Non-data lines still count here before they are skipped.
        if (text.find_first_not_of(' ') != std::string_view::npos) endsWithTrailer_ = text.front() == '9';
        if (!isDataLine(text, file_->tag)) continue;
        line.text = text;
        return true;
    }
    return false;
}

bool DataLines::nextLine(std::string_view& line, std::int64_t& number, bool& changed) {
    if (auto* reader = std::get_if<LineReader>(&source_)) {
        if (!reader->next(line)) return false;
        number = reader->lineNumber();
        changed = reader->lastLineChanged();
        return true;
    }
    const TextLines& lines = std::get<TextLines>(source_);
    if (nextIndex_ >= lines.size()) return false;
    number = static_cast<std::int64_t>(nextIndex_) + 1;
    line = lines.line(nextIndex_++);
    const std::vector<CharacterLost>& lost = lines.notes().characters.lost;
    while (nextLost_ < lost.size() && lost[nextLost_].line < number) ++nextLost_;
    changed = nextLost_ < lost.size() && lost[nextLost_].line == number;
    return true;
}

// The trailer check only covers the lines read so far, so it is meaningful only after forEach has
// run to the end.
void DataLines::noteOddities(TableReport& report) const {
    noteReading(notesOf(source_), name_, fileName_, *codePage_, report);
    if (!endsWithTrailer_) report.warnings.push_back(msg::warn::noTrailerLine(name_));
}

std::string controlStretches(std::string_view line) {
    std::string out;
    // Example: "1AB  X\x01Y  CD" finds the control at 6; the double blanks at 3 and 8 bound it,
    // giving the stretch "X\x01Y". The search then resumes at 8, so several controls in one
    // stretch are quoted only once.
    for (std::size_t from = 1; from < line.size();) {  // after the line's type
        const auto found = std::find_if(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), isControl);
        if (found == line.end()) break;
        const auto at = static_cast<std::size_t>(found - line.begin());
        const std::size_t gap = line.rfind("  ", at);
        const std::size_t begin = gap == std::string_view::npos || gap < from ? from : gap + 2;
        const std::size_t end = std::min(line.find("  ", at), line.size());
        if (!out.empty()) out += ", ";
        out.append(1, '"').append(valueText(AllTrim(line.substr(begin, end - begin)))).append(1, '"');
        from = end;
    }
    return out;
}

void noteChanges(const ExportContext& ctx, const TableCodes& codes, TableReport& report) {
    TableScan after = TableScan::open(ctx.tables, report.table);
    // The new table is opened outside the try, so an error there still stops the step; only errors
    // reading or comparing the replaced table become the warning.
    try {
        std::optional<TableScan> before = TableScan::openReplaced(ctx.tables, report.table);
        report.changes = before ? compareTables(*before, after, codes) : firstTable(after, codes);
    } catch (const Error& e) {
        report.warnings.push_back(msg::warn::previousUnreadable(report.table, e.what()));
        // Returning here keeps report.changes, left unset, from being read below.
        return;
    }
    const TableChanges& c = *report.changes;
    if (c.big()) report.warnings.push_back(msg::warn::bigChange(report.table, c.before, c.after, c.removed.count));
}

std::optional<std::int64_t> DataLines::lineCutAtNul() const {
    const ReadingNotes& notes = notesOf(source_);
    // sesiones compares each line number with this value to tell a time cut short by a NUL from a
    // malformed one.
    if (!notes.linesAfterNul) return std::nullopt;
    return notes.nuls.firstLine;
}

void noteReading(const ReadingNotes& notes, const std::string& file, const std::string& fileName,
                 const CodePage& codePage, TableReport& report) {
    const CharacterTally& c = notes.characters;
    // Only one reading note is given, chosen in order: a UTF-16 mark first, then mixed lines (some
    // in the page and some in UTF-8, or a UTF-8 mark), then UTF-8 read where the page is not
    // UTF-8.
    if (const ByteOrderMark mark{notes.mark}; mark.utf16()) {
        report.notes.push_back(msg::note::readAsUtf16(file, std::string(mark.name())));
    } else if (c.pageLines.count > 0 && (c.utf8Lines > 0 || notes.mark == ReadingNotes::Mark::Utf8)) {
        report.notes.push_back(msg::note::mixedLines(file, codePage.name(), c.pageLines.count, c.pageLines.firstLine));
    } else if ((c.utf8Lines > 0 || notes.mark == ReadingNotes::Mark::Utf8) && !codePage.isUtf8()) {
        report.notes.push_back(msg::note::readAsUtf8(file, codePage.name()));
    }
    if (notes.crLineEnds) report.notes.push_back(msg::note::crLineEnds(file));
    std::vector<msg::Warning>& w = report.warnings;
    if (notes.nuls.count > 0) {
        // When lines followed the NUL, the text ended at it; otherwise the NULs were read as
        // spaces and reading went on.
        if (notes.linesAfterNul)
            w.push_back(msg::warn::textEndedAtNul(file, notes.nuls.count, notes.nuls.firstLine, *notes.linesAfterNul));
        else
            w.push_back(msg::warn::nulsReadAsSpaces(file, notes.nuls.count, notes.nuls.firstLine));
    }
    if (notes.loneCrs.count > 0)
        w.push_back(msg::warn::loneCarriageReturns(file, notes.loneCrs.count, notes.loneCrs.firstLine));
    for (const CharacterLost& lost : c.lost)
        report.changedLine(lost.unreadable ? msg::drop::kUnreadableCharacter : msg::drop::kLostCharacter, lost.line,
                           lost.value, fileName);
}

}  // namespace tht
