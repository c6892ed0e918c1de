#include "export/check_run.h"

#include "run/horalina_tables.h"
#include "export/export_run.h"
#include "platform/files.h"
#include "platform/private_folder.h"
#include "base/messages.h"
#include "store/commit_journal.h"

namespace tht {

RunResult comprobar(const RunContext& ctx) {
    const PrivateFolder staging;
    for (std::string_view table : {horalina::Asignomt::name, horalina::Proft::name, horalina::Aulat::name,
                                   horalina::Grupost::name, horalina::Asigt::name, horalina::Diashorast::name}) {
        const std::string file = std::string(table) + ".DBF";
        // A table that cannot be copied is missing from the check: the step
        // that reads it says so, naming it.
        if (const auto existing = findEntry(ctx.htemp, file)) copyFileQuietly(*existing, staging.path() / file);
    }
    RunContext check = ctx;
    check.htemp = staging.path();
    check.keepReplaced = false;
    check.prepareReport = {};  // the check's report describes no folder's tables
    RunResult result = exportar(check);
    // A commit that a killed run left unfinished in Horalina's folder is left
    // for the next export or import to finish or undo; the check compared
    // with the tables as they stand, half changed.
    if (hasCommitJournal(ctx.htemp)) {
        TableReport& r = result.reports.emplace_back(TableReport{.table = displayPath(ctx.htemp), .warningsOnly = true});
        r.warnings.push_back(msg::warn::interruptedCommitFound(displayPath(ctx.htemp)));
    }
    return result;
}

}  // namespace tht
