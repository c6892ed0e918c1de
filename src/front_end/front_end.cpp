/*
 * Holds one window's state between clicks and turns each click into a RunDriver run. startMode
 * reads the arguments once: exactly two mean command-line mode, and the first may pick one panel.
 * run disables the transfers after a completed run and, after a completed export with problems
 * that replaced a set, keeps that set and its folder for undo. runRestore serves both undo and the
 * restore of a chosen kept set, gathering the restore's messages into one text. Failures come back
 * inside the returned Click, UndoEnd and KeptSets.
 */
#include "front_end/front_end.h"

#include "base/ascii.h"
#include "base/messages.h"
#include "platform/files.h"
#include "store/kept_sets.h"

namespace tht {

// Example: {"Exportar", x} gives command-line mode with the export panel only; {"other", x} gives
// command-line mode with panels left at their default; one or three arguments leave the whole
// StartMode at its default.
StartMode startMode(const std::vector<std::string>& arguments) {
    StartMode start;
    if (arguments.size() != 2) return start;
    start.mode = InvocationMode::CommandLine;
    std::string direction = arguments.front();
    for (char& c : direction) c = ascii::lower(c);
    if (direction == "importar") start.panels = Panels::ImportOnly;
    if (direction == "exportar") start.panels = Panels::ExportOnly;
    return start;
}

namespace {

// Outside command-line mode statusFile is left an empty path.
RunDriver::Settings driverSettings(const StartMode& start, FrontEnd::Settings settings) {
    // Only a window that Horalina started tells it the status.
    const bool toldToHoralina = start.mode == InvocationMode::CommandLine;
    return {.mode = start.mode,
            .htemp = std::move(settings.htemp),
            .statusFile = toldToHoralina ? std::move(settings.iniFile) : std::filesystem::path(),
            .clock = std::move(settings.clock)};
}

}  // namespace

FrontEnd::FrontEnd(const std::vector<std::string>& arguments, Settings settings)
    : start_(startMode(arguments)), driver_(driverSettings(start_, std::move(settings))) {}

FrontEnd::Click FrontEnd::run(Direction direction, const std::string& folder, MessageSink& messages) {
    Click click;
    // A click that reaches a disabled button (a key, a message from outside)
    // must not start a second run over the tables the first one left.
    if (!transfersEnabled_) return click;
    dirTxt_ = makeDirTxt(folder);
    const RunEnd end = driver_.run(
        {.kind = direction == Direction::Export ? RunKind::Export : RunKind::Import, .folder = folder, .messages = &messages});
    if (end.outcome == RunOutcome::Stopped) {
        // The user may fix the cause and press the button again.
        click.error = end.error;
        click.reportWarning = end.reportWarning;
        return click;
    }
    // Only a completed run disables the transfers; an outcome that is neither stopped nor
    // completed leaves them enabled and builds no problems.
    if (end.outcome == RunOutcome::Completed) {
        transfersEnabled_ = false;
        if (end.problems.any()) {
            // The text holds the counts, the first kProblemsShown entries and the report's path,
            // then any warning about the report.
            std::string text = msg::report::problems(end.problems.dropped, end.problems.warnings, end.problems.notes,
                                                     firstProblems(end.reports, kProblemsShown),
                                                     displayPath(end.reportFile));
            if (end.reportWarning) text += "\n" + *end.reportWarning;
            // A first export into an empty folder replaced nothing: there is nothing to go back to.
            const bool undoable = direction == Direction::Export && end.keptSet && !end.keptSet->empty();
            if (undoable) {
                undoSet_ = end.keptSet;
                folder_ = folder;
                text += "\n\n" + std::string(msg::report::kUndoOffer);
            }
            // The report counts as written only when no warning came with it, so the view offers
            // to open it only then.
            click.problems = Click::Problems{std::move(text), end.reportFile, !end.reportWarning, undoable};
        }
    }
    // In command-line mode every run that did not stop closes the window, with or without
    // problems.
    click.closeWindow = commandLineMode();
    return click;
}

// Example: error "A" and warning "B" give "A\n\nB"; with no error the warning stands alone.
std::string FrontEnd::Click::errorText() const {
    std::string text = error ? std::string(error->what()) : std::string();
    if (reportWarning) text += (text.empty() ? "" : "\n\n") + *reportWarning;
    return text;
}

namespace {

// The restore's own messages ("Proceso finalizado") are kept for the one box that tells the undo.
class CollectingSink final : public MessageSink {
public:
    void show(const std::string& message) override { text += (text.empty() ? "" : "\n") + message; }
    std::string text;
};

}  // namespace

// done turns the kept set's display path (empty when the run names none) into the success text; an
// outcome neither stopped nor completed gives the collected messages instead.
template <class Done>
FrontEnd::UndoEnd FrontEnd::runRestore(const std::string& folder, const RestoreOrder& order, Done done) {
    UndoEnd end;
    CollectingSink messages;
    const RunEnd run = driver_.run({.kind = RunKind::Restore, .folder = folder, .messages = &messages, .restore = order});
    if (run.outcome == RunOutcome::Stopped) {
        end.error = run.error;
        return end;
    }
    // A folder gone since it was chosen says so as a run does.
    end.text = run.outcome == RunOutcome::Completed ? done(run.keptSet ? displayPath(*run.keptSet) : std::string())
                                                    : messages.text;
    if (run.reportWarning) end.text += "\n" + *run.reportWarning;
    return end;
}

// The undo set is forgotten only once its restore did not fail, so a later call can try it again.
FrontEnd::UndoEnd FrontEnd::undo() {
    if (!undoSet_) return {};
    // The set is named by its file name alone and restored into folder_, the folder of the export,
    // not the one the chooser shows now.
    UndoEnd undone = runRestore(folder_, {.set = displayPath(undoSet_->filename())}, msg::report::undone);
    if (!undone.error) undoSet_.reset();
    return undone;
}

FrontEnd::KeptSets FrontEnd::keptSets(const std::string& folder) const {
    KeptSets sets;
    try {
        // Any exception here, from the paths or the listing, becomes sets.error, which the caller
        // checks before the entries.
        const std::filesystem::path htemp = driver_.horalinaFolder(), tuxa = pathFromUtf8(folder);
        const std::string horalinaSets = displayPath(keptSetsFolder(htemp)), tuxaSets = displayPath(keptSetsFolder(tuxa));
        sets.entries = keptSetEntries(htemp, tuxa);
        sets.intro = msg::kept::intro(horalinaSets, tuxaSets);
        sets.none = msg::kept::none(horalinaSets, tuxaSets);
    } catch (const std::exception& e) {
        sets.error = userError(e);
    }
    return sets;
}

FrontEnd::UndoEnd FrontEnd::restore(const std::string& folder, const KeptSetEntry& set) {
    // This repeats the view's own check, so a press that reaches a hidden button restores nothing.
    if (!offersRestore()) return {};
    return runRestore(folder, {.set = set.name, .timetable = set.timetable}, [&](const std::string& kept) {
        return msg::kept::restored(set.when, set.timetable, kept);
    });
}

std::optional<Error> FrontEnd::closing() { return driver_.leaveStatus(); }

}  // namespace tht
