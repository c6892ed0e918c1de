/*
 * Names, prepares and reads back the file that records which TUXA folder a set of tables came
 * from, written in the run report's format.
 */
#include "run/tables_origin.h"

#include "base/messages.h"
#include "platform/error.h"
#include "platform/files.h"
#include "run/report_fields.h"
#include "run/run_report.h"

namespace tht {

std::filesystem::path tablesOriginPath(const std::filesystem::path& folder) {
    return folder / std::string(msg::origin::kFileName);
}

PreparedFile prepareTablesOrigin(const std::filesystem::path& htemp, const std::string& tuxaFolder,
                                 const LocalDateTime& when) {
    // Prepared as a run report is, so it gets the same bytes: UTF-8 with a byte-order mark and CR
    // LF line ends.
    return prepareRunReport(tablesOriginPath(htemp), formatTablesOrigin(tuxaFolder, when));
}

std::optional<std::string> tablesOriginFolder(const std::filesystem::path& folder) {
    try {
        const auto file = findEntry(folder, msg::origin::kFileName);
        if (!file) return std::nullopt;
        // Only the file's head is read, for its TUXA folder field.
        return reportField(reportHead(*file), msg::report::kTuxaFolder);
    } catch (const Error&) {
        return std::nullopt;  // the set's report may still tell
    }
}

}  // namespace tht
