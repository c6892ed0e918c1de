/*
 * Turns the window's presses, F1 and closing into calls on the FrontEnd model, and shows what
 * comes back through the FormView, so that both toolkits behave alike. Each run, undo or restore
 * raises the hourglass around the model's call and lowers it before any box is shown. A completed
 * run's problems can lead to opening the report or undoing the export. A restore first lists the
 * kept sets for the user to pick one.
 */
#include "front_end/form_steps.h"

#include "base/messages.h"
#include "platform/error.h"
#include "platform/files.h"

namespace tht::form {

void FormSteps::press(Action action) {
    switch (action) {
        case Action::Export: run(FrontEnd::Direction::Export); break;
        case Action::Import: run(FrontEnd::Direction::Import); break;
        case Action::Close: view_.closeWindow(); break;
        case Action::Help: showHelp(std::nullopt); break;
        case Action::Restore: restoreKeptSet(); break;
        case Action::None: break;
    }
}

// The folder is read before the hourglass goes up, so the run works on what the chooser showed
// when the button was pressed.
void FormSteps::run(FrontEnd::Direction direction) {
    const std::string folder = view_.chosenFolder();
    view_.setBusy(true);
    const FrontEnd::Click click = model_.run(direction, folder, sink_);  // throws nothing
    view_.setBusy(false);
    if (click.error) {
        // The user may mend the cause and press the button again.
        view_.showBox(Box::Error, click.errorText());
        return;
    }
    // Each Export and Import control in the table follows transfersEnabled, which only a completed
    // run turns off; a stopped run has already returned above and leaves them as they were.
    for (const Control& c : kControls)
        if (c.action == Action::Export || c.action == Action::Import) view_.setEnabled(c.id, model_.transfersEnabled());
    // A disabled button keeps no focus that a user could see or use.
    if (!model_.transfersEnabled()) view_.focus(focusAfterRun().id);
    // What the run dropped or warned about is told before the window may close.
    if (click.problems) tellProblems(*click.problems);
    if (click.closeWindow) view_.closeWindow();
}

void FormSteps::tellProblems(const FrontEnd::Click::Problems& problems) {
    const ProblemsAnswer answer = view_.offerReport(problems);
    // Undo is taken only when the model offered it; any answer other than OpenReport, or a report
    // that was not written, ends here.
    if (answer == ProblemsAnswer::UndoExport && problems.undoOffered) return undoExport();
    if (answer != ProblemsAnswer::OpenReport || !problems.reportWritten) return;
    bool opened = false;
    // An Error from the viewer counts the same as a false return, so both end in one error box
    // that names the report.
    try {
        opened = view_.openReport(problems.report);
    } catch (const Error&) {
        opened = false;
    }
    if (!opened)
        view_.showBox(Box::Error, msg::report::notOpened(displayPath(problems.report), std::string(msg::report::kNoViewer)));
}

void FormSteps::undoExport() {
    view_.setBusy(true);
    const FrontEnd::UndoEnd undone = model_.undo();  // throws nothing
    view_.setBusy(false);
    tellRestore(undone);
}

void FormSteps::restoreKeptSet() {
    // A press that reaches a hidden button (a key, a message from outside) does nothing.
    if (!model_.offersRestore()) return;
    const std::string folder = view_.chosenFolder();
    view_.setBusy(true);
    const FrontEnd::KeptSets sets = model_.keptSets(folder);  // throws nothing
    view_.setBusy(false);
    // A failure to list the sets gives an error box; an empty list gives a plain message with the
    // model's text for none.
    if (sets.error || sets.entries.empty()) {
        view_.showBox(sets.error ? Box::Error : Box::Message, sets.error ? sets.error->what() : sets.none);
        return;
    }
    const std::optional<std::size_t> chosen = view_.chooseKeptSet(sets.intro, sets.entries);
    // No choice, or a place outside the listed entries, restores nothing.
    if (!chosen || *chosen >= sets.entries.size()) return;
    view_.setBusy(true);
    const FrontEnd::UndoEnd restored = model_.restore(folder, sets.entries[*chosen]);  // throws nothing
    view_.setBusy(false);
    tellRestore(restored);
}

// A restore that did nothing returns an empty end (no error, no text) and shows no box.
void FormSteps::tellRestore(const FrontEnd::UndoEnd& end) {
    if (end.error)
        view_.showBox(Box::Error, end.error->what());
    else if (!end.text.empty())
        view_.showBox(Box::Message, end.text);
}

void FormSteps::helpFor(const Control* focus) { showHelp(helpContextOf(focus)); }

// The Help button passes no context, which opens the contents; F1 passes the focused control's
// context. Whether the viewer throws an Error or returns text, the result is one error box.
void FormSteps::showHelp(std::optional<int> context) {
    std::optional<std::string> problem;
    try {
        problem = view_.openHelp(context);
    } catch (const Error& e) {
        problem = e.what();
    }
    if (problem) view_.showBox(Box::Error, *problem);
}

void FormSteps::closing() {
    if (const auto problem = model_.closing()) view_.showBox(Box::Error, problem->what());
}

}  // namespace tht::form
