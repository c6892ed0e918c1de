#pragma once
// The file of ours beside Horalina's tables that says where they came from:
// the TUXA folder of the export that wrote them and its date. It takes its
// name in that export's commit, so it always describes the tables beside it,
// and goes with them into a kept set and back with a restore: a set kept
// long after its export (when an import's report has replaced the export's)
// still tells its folder.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/clock.h"

namespace tht {

// The file in a folder of tables: Horalina's, or a kept set's.
std::filesystem::path tablesOriginPath(const std::filesystem::path& folder);

// Its new content for Horalina's folder, prepared to take its name in the
// export's commit. Throws Error.
PreparedFile prepareTablesOrigin(const std::filesystem::path& htemp, const std::string& tuxaFolder,
                                 const LocalDateTime& when);

// The TUXA folder the file in `folder` names; nothing when there is no such
// file or it cannot be read.
std::optional<std::string> tablesOriginFolder(const std::filesystem::path& folder);

}  // namespace tht
