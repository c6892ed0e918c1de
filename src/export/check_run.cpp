#include "export/check_run.h"

#include "run/horalina_tables.h"
#include "export/export_run.h"
#include "platform/files.h"
#include "platform/private_folder.h"
#include "run/run_lock.h"
#include "base/messages.h"
#include "store/commit_journal.h"

namespace tht {

RunResult comprobar(const RunContext& ctx) {
    const PrivateFolder staging;
    bool interrupted = false;
    {
        // The tables are copied, and a commit left unfinished looked for,
        // under the folder's lock when no other run holds it alone: then
        // never half way through an export's commit.
        const RunLock lock = RunLock::take(ctx.htemp, RunLock::Use::Look);
        for (std::string_view table : {horalina::Asignomt::name, horalina::Proft::name, horalina::Aulat::name,
                                       horalina::Grupost::name, horalina::Asigt::name, horalina::Diashorast::name}) {
            const std::string file = std::string(table) + ".DBF";
            // A table that cannot be copied is missing from the check: the step
            // that reads it says so, naming it.
            if (const auto existing = findEntry(ctx.htemp, file)) copyFileQuietly(*existing, staging.path() / file);
        }
        interrupted = hasCommitJournal(ctx.htemp);
    }
    RunContext check = ctx;
    check.htemp = staging.path();
    check.keepReplaced = false;
    check.prepareReport = {};  // the check's report describes no folder's tables
    RunResult result = exportar(check);
    // A commit that a killed run left unfinished in Horalina's folder is left
    // for the next export or import to finish or undo; the check compared
    // with the tables as they stand, half changed.
    if (interrupted) {
        TableReport& r = result.reports.emplace_back(TableReport{.table = displayPath(ctx.htemp), .warningsOnly = true});
        r.warnings.push_back(msg::warn::interruptedCommitFound(displayPath(ctx.htemp)));
    }
    return result;
}

}  // namespace tht
