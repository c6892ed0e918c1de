/*
 * Builds the fixed-column lines of the timetable file and writes them out through TimetableFile.
 * Each added line is encoded into pending_ and ended with CR LF. Once pending_ reaches about a
 * megabyte, it goes to an AtomicFile that is created at its first write. commit() sends out what
 * remains and then either renames that one file alone or hands it to commitFiles. In that
 * journaled commit, it may join a kept set and the run's report.
 */
#include "import/timetable_file.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/code_pages.h"
#include "platform/files.h"
#include "store/commit_journal.h"

namespace tht {
namespace {
constexpr std::string_view kTag = "TUXA_HORARIO.TXT";

// Gives a title line or a trailer line its start. For example, centre "ABC" gives the kind
// character, the tag padded to 50, "ABC" plus 5 spaces, then 12 date digits: 71 characters.
std::string frame(char kind, std::string_view centre, const LocalDateTime& now) {
    std::string line(1, kind);
    appendPadded(line, kTag, 50);
    appendPadded(line, centre, 8);
    line += dateTimeText(now);
    return line;
}
}  // namespace

// With width 4, "AB" becomes "AB  ". A longer value shifts every later column.
void appendPadded(std::string& line, std::string_view value, std::size_t width) {
    line += value;
    if (value.size() < width) line.append(width - value.size(), ' ');
}

std::string dateTimeText(const LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%04d%02d%02d", t.day, t.month, t.year, t.hour, t.minute);
    return buf;
}

std::string titleLine(std::string_view centre, const LocalDateTime& now) { return frame('0', centre, now); }

std::string detailLine(const DetailValues& v) {
    std::string line;
    detailLine(v, line);
    return line;
}

void detailLine(const DetailValues& v, std::string& line) {
    // assign() empties the caller's buffer but keeps its capacity. With no value overflowing, the
    // columns make 1+53 characters before the suffix.
    line.assign(1, '1');
    for (const DetailColumn& column : kDetailColumns) appendPadded(line, v.*column.value, column.width);
    line += v.suffix;
}

std::string trailerLine(std::string_view centre, const LocalDateTime& now, std::int64_t detailLines) {
    // The count follows the frame unpadded.
    return frame('9', centre, now) + std::to_string(detailLines);
}

namespace {
// Large enough that writes cost nothing next to the lines' making, small
// enough that memory does not grow with the timetable.
constexpr std::size_t kPiece = std::size_t{1} << 20;
}  // namespace

TimetableFile::TimetableFile(std::string dirTxt, const CodePage& codePage)
    : dirTxt_(std::move(dirTxt)), codePage_(&codePage), fromTablePage_(ByteMap::between(windows1252(), codePage)) {
    // The spare room lets the line that crosses kPiece usually fit without a reallocation.
    pending_.reserve(kPiece + 4096);
    // The byte-order mark starts the first piece and is not counted in lines_.
    if (codePage.isUtf8()) pending_ = "\xEF\xBB\xBF";
}

TimetableFile::~TimetableFile() = default;

void TimetableFile::add(std::string_view tablePageLine) {
    // The map exists only where both pages are single-byte; otherwise the line goes through its
    // characters.
    if (fromTablePage_) {
        fromTablePage_->append(tablePageLine, pending_);
    } else {
        characters_.clear();
        windows1252().decodeAppend(tablePageLine, characters_);
        codePage_->encodeAppend(characters_, pending_);
    }
    pending_ += "\r\n";
    ++lines_;
    // Writing out at kPiece keeps memory bounded, whatever the timetable's size.
    if (pending_.size() >= kPiece) writeOut();
}

void TimetableFile::writeOut() {
    if (!file_) file_ = std::make_unique<AtomicFile>(resolveEntry(pathFromUtf8(dirTxt_), kTimetableFileName));
    file_->write(pending_);
    pending_.clear();
}

std::filesystem::path TimetableFile::commit(std::optional<LocalDateTime> keepWhen, const LastFile& last) {
    // This creates file_ even when no line was ever added, so there is always a file to prepare.
    writeOut();
    const std::filesystem::path folder = file_->target().parent_path();
    PreparedFile prepared = std::move(*file_).prepare();
    file_.reset();
    // With neither a kept set nor a report, one rename is the whole commit.
    if (!keepWhen && !last) {
        prepared.commit();  // one file: its rename is the whole commit
        return {};
    }
    std::optional<Keeping> keeping;
    if (keepWhen) keeping.emplace(Keeping{.when = *keepWhen});
    return commitFiles(folder, {&prepared}, keeping ? &*keeping : nullptr, last);
}

}  // namespace tht
