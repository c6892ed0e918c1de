#pragma once
// The run report, INFORME_TRANSHORALOTUXA.TXT: everything a run did to the
// school's data, for the person at the keyboard, who never sees standard error.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/run_context.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"

namespace tht {

enum class RunKind { Export, Import, Check, Restore };

struct RunReportFacts {
    RunKind kind = RunKind::Export;
    std::string tuxaFolder;      // absolute
    std::string horalinaFolder;  // Horalina's data folder, also when a check worked elsewhere
    LocalDateTime when;
};

// The report's text, lines ended by "\n".
std::string formatRunReport(const RunReportFacts& facts, const RunResult& result);

// The text of the file beside Horalina's tables that says where they came
// from (tables_origin.h), in the report's words: the TUXA folder (absolute)
// and the date of the export that wrote them.
std::string formatTablesOrigin(const std::string& tuxaFolder, const LocalDateTime& when);

// Lines dropped (or records that took a fallback), warnings and notes, over
// all tables. Notes are information only: a run with only notes is clean.
struct RunProblems {
    std::int64_t dropped = 0;
    std::int64_t warnings = 0;
    std::int64_t notes = 0;
    bool any() const noexcept { return dropped > 0 || warnings > 0; }
};
RunProblems problemsOf(const RunResult& result);

// The first n problems, each on one line in the words of the report: what
// the window's box lists. A big change comes first, then lost data, then the
// other warnings.
std::vector<std::string> firstProblems(const std::vector<TableReport>& reports, std::size_t n);

// Where a run leaves its report unless told otherwise: Horalina's data folder.
std::filesystem::path defaultReportPath(const std::filesystem::path& htemp);

// The text as the file holds it, as Notepad reads it best: UTF-8 with a
// byte-order mark, CR LF line ends.
std::string reportFileBytes(const std::string& text);

// The file's new content, reportFileBytes(text), under a temporary name
// beside it, to take its name in a commit. Throws Error.
PreparedFile prepareRunReport(const std::filesystem::path& file, const std::string& text);

// Replaces the file whole with reportFileBytes(text). A report that cannot
// be written must not fail the run: gives the warning to show instead.
std::optional<std::string> saveRunReport(const std::filesystem::path& file, const std::string& text);

}  // namespace tht
