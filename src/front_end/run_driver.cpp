#include "front_end/run_driver.h"

#include "platform/temporary_files.h"

#include "base/messages.h"
#include "front_end/ini_file.h"
#include "export/check_run.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "platform/files.h"
#include "platform/locations.h"
#include "platform/private_folder.h"
#include "platform/temporary_files.h"
#include "run/run_lock.h"

namespace tht {
namespace {

// The one place where an exception stops being an exception: every front end
// gets an error to show, never a crash.
template <class Work>
std::optional<Error> attempt(Work&& work) {
    try {
        work();
        return std::nullopt;
    } catch (const std::exception& e) {
        return userError(e);
    }
}

// A folder as the report gives it: whole from the root, wherever the run was started.
std::string absoluteText(const std::string& folder) {
    if (folder.empty()) return folder;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(pathFromUtf8(folder), ec);
    return ec ? folder : displayPath(absolute.lexically_normal());
}

RunResult runDirection(const RunOrder& order, const RunContext& ctx) {
    switch (order.kind) {
    case RunKind::Restore: return restaurar(ctx, order.restore);
    case RunKind::Export: return exportar(ctx);
    case RunKind::Import: return importar(ctx);
    case RunKind::Check: return comprobar(ctx);
    }
    return exportar(ctx);
}

// A run that did its work exits 0 with status 1 and 1 with status -1; a check
// exits 1 when it has anything to tell or the export would not leave status 1.
int exitCodeOf(RunKind kind, const RunEnd& end, std::optional<int> status) {
    if (end.outcome != RunOutcome::Completed) return kExitStopped;
    if (kind == RunKind::Check) return end.problems.any() || status != 1 ? kExitProblems : kExitDone;
    if (kind == RunKind::Restore) return end.problems.any() ? kExitProblems : kExitDone;  // status 0 by design
    return status == 1 ? kExitDone : kExitProblems;
}

}  // namespace

std::string describe(DriverError kind, const ErrorContext& c) {
    switch (kind) {
    case DriverError::Internal: break;
    }
    return msg::internalError(c.cause);
}

Error userError(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return *error;
    return Error(DriverError::Internal, {.cause = e.what()});
}

RunEnd RunDriver::run(const RunOrder& order) {
    RunEnd end;
    const std::optional<Error> failure = attempt([&] {
        if (!settings_.statusFile.empty()) {
            // What a run cut short while writing the status left beside it:
            // no other run sweeps that folder.
            removeLongStaleTemporaries(settings_.statusFile.has_parent_path() ? settings_.statusFile.parent_path()
                                                                              : std::filesystem::path("."));
            writeStatus(0);
        }
        // Nothing telling where Horalina's tables are is an error of this run, not of the program.
        const std::filesystem::path htemp = horalinaFolder();
        // The folder whole from the root: every file the report names is found wherever it is read.
        const std::string folder = absoluteText(order.folder);
        RunContext ctx = RunContext::forFolder(folder, htemp, settings_.mode, *order.messages, settings_.clock);
        const RunReportFacts facts{.kind = order.kind,
                                   .tuxaFolder = folder,
                                   .horalinaFolder = absoluteText(displayPath(htemp)),
                                   .when = ctx.clock()};
        const std::filesystem::path reportFile =
            order.reportFile.empty() ? defaultReportPath(htemp) : order.reportFile;
        // A run that replaces files writes its report into the same commit; a
        // check replaces nothing of Horalina's, and gives its report after.
        if (!order.reportBack && order.kind != RunKind::Check)
            ctx.prepareReport = [&](const RunResult& r) -> std::optional<PreparedFile> {
                try {
                    return prepareRunReport(reportFile, formatRunReport(facts, r));
                } catch (const std::exception&) {
                    return std::nullopt;  // tried again after the run, which then tells why it failed
                }
            };
        // A check killed before it could clean up left the copies of a
        // school's tables in the temporary folder: any run removes them.
        removeStalePrivateFolders();
        RunResult result = runDirection(order, ctx);
        if (result.status) status_ = *result.status;
        end.outcome = result.outcome;
        end.error = result.error;
        end.problems = problemsOf(result);
        end.keptSet = result.keptSet;
        const bool leftByRun = result.reportInCommit && result.outcome == RunOutcome::Completed;
        const std::string report = leftByRun ? std::string() : formatRunReport(facts, result);
        // Moved, not copied: a district's reports list hundreds of thousands of drops.
        end.reports = std::move(result.reports);
        // A run refused because another run holds Horalina's folder did
        // nothing there: the folder's report is that other run's to leave.
        const bool refused = result.error && result.error->is(RunError::FolderBusy);
        if (order.reportBack) {
            end.reportText = report;
        } else if (leftByRun) {
            end.reportFile = reportFile;
        } else if (!(refused && order.reportFile.empty())) {
            end.reportFile = reportFile;
            // The run has done its work: a report it could not leave does not undo it.
            end.reportWarning = saveRunReport(end.reportFile, report);
            if (end.reportWarning) ++end.problems.warnings;
        }
        end.exitCode = exitCodeOf(order.kind, end, result.status);
    });
    if (failure) {
        end.outcome = RunOutcome::Stopped;
        end.error = failure;
        end.exitCode = kExitStopped;
    }
    return end;
}

std::filesystem::path RunDriver::horalinaFolder() const {
    return settings_.htemp.empty() ? horalinaDataFolder() : settings_.htemp;
}

RunEnd RunDriver::runOnce(const RunOrder& order) {
    RunEnd end = run(order);
    // A status file that refused the first 0 is not tried again: the run's error has said so.
    if (!statusLeft_) return end;
    if ((end.statusError = leaveStatus())) end.exitCode = kExitStopped;
    return end;
}

std::optional<Error> RunDriver::leaveStatus() {
    if (settings_.statusFile.empty() || statusLeft_ == status_) return std::nullopt;
    return attempt([&] { writeStatus(status_); });
}

void RunDriver::writeStatus(int status) {
    writeIniValue(settings_.statusFile, kStatusSection, kStatusKey, std::to_string(status));
    statusLeft_ = status;
}

}  // namespace tht
