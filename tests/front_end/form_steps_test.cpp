// What a press of the window's controls does, through a view that records
// what either toolkit would show: the order of boxes, buttons and closing,
// and the errors of a help or viewer that cannot open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "front_end/form_steps.h"
#include "platform/files.h"
#include "store/kept_sets.h"
#include "support/temp_dir.h"
#include "support/tuxa_builder.h"

namespace tht::form {
namespace {

// Stands in for the window. Each call the form steps make is recorded as a short string in events,
// and the answers a user would give come from its public fields, which each test sets before
// pressing.
class RecordingView final : public FormView {
public:
    std::string folder;
    bool openAnswer = true;      // what the user answers in the problems box
    bool viewerThrows = false;   // the system has no viewer: an Error, as on Windows
    bool helpThrows = false;
    std::vector<std::string> events;  // what the window was asked, in order

    std::string chosenFolder() override { return folder; }
    // Each run is bracketed by busy and idle, which is why the expected sequences begin with busy.
    void setBusy(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
    // The text is kept in full behind a prefix for its kind, so tests can compare a message word
    // for word or by its start.
    void showBox(Box kind, const std::string& text) override {
        events.push_back((kind == Box::Error ? "error: " : "box: ") + text);
    }
    bool undoAnswer = false;     // the user presses "Deshacer la exportación" when offered
    // Undo is chosen only when it was offered and undoAnswer is set. Otherwise the report is
    // opened only if it was written and openAnswer holds; in every other case the box is closed.
    ProblemsAnswer offerReport(const FrontEnd::Click::Problems& problems) override {
        events.push_back(problems.undoOffered ? "problems, undo offered" : "problems");
        if (problems.undoOffered && undoAnswer) return ProblemsAnswer::UndoExport;
        return problems.reportWritten && openAnswer ? ProblemsAnswer::OpenReport : ProblemsAnswer::Close;
    }
    std::optional<std::size_t> choice;  // the kept set the user picks; nothing: Cancelar
    std::vector<KeptSetEntry> listed;    // what the restore offered
    // Also checks that the intro names the kept-sets folder. The list is kept so that a test can
    // read the date of the set it chose.
    std::optional<std::size_t> chooseKeptSet(const std::string& intro, const std::vector<KeptSetEntry>& sets) override {
        events.push_back("choose among " + std::to_string(sets.size()));
        EXPECT_NE(intro.find("transHoraloTuxa copias"), std::string::npos) << intro;
        listed = sets;
        return choice;
    }
    bool openReport(const std::filesystem::path& report) override {
        events.push_back("open " + report.filename().string());
        // The event is recorded before the throw, so a failed open still shows in the sequence,
        // followed by whatever error box it causes.
        if (viewerThrows) throw Error(FileError::Unreadable, {.file = report.string(), .cause = "sin visor"});
        return true;
    }
    std::optional<std::string> openHelp(std::optional<int> context) override {
        events.push_back(context ? "help " + std::to_string(*context) : "help contents");
        // The request is recorded even when it throws, as with the viewer above.
        if (helpThrows) throw Error(FileError::Unreadable, {.file = "TUXA.chm", .cause = "sin ayuda"});
        return std::nullopt;
    }
    void setEnabled(ControlId id, bool enabled) override {
        // Records the control's name as control(id) gives it, for example "BExportar off".
        events.push_back(std::string(control(id).name) + (enabled ? " on" : " off"));
    }
    void focus(ControlId id) override { events.push_back("focus " + std::string(control(id).name)); }
    void closeWindow() override { events.push_back("close"); }
};

// A run fixture whose TUXA folder is replaced by the example school, with the view pointed at that
// folder as the one the user chose.
struct School {
    test::RunFixture f;
    RecordingView view;
    School() {
        // The folder is removed first, so the copy leaves only the example school's files in it.
        std::filesystem::remove_all(f.tuxa);
        std::filesystem::copy(std::filesystem::path(THT_SOURCE_DIR) / "examples" / "escuela", f.tuxa);
        view.folder = f.tuxa.string();
    }
};

TEST(FormSteps, ACompletedRunDisablesTheButtonsAndTellsItsProblemsBeforeClosing) {
    // Runs once with a viewer that opens the report and once with one that throws.
    for (const bool viewerThrows : {false, true}) {
        School s;
        s.view.viewerThrows = viewerThrows;
        FrontEnd model({"exportar", "x"}, {s.f.htemp, s.f.dir / "Horalina.ini", s.f.ctx.clock});
        FormSteps steps(model, s.view);
        steps.press(Action::Export);
        // After a completed run both run buttons are disabled and the focus moves to BClose before
        // the problems box. The example school has drops, so there is something to tell.
        std::vector<std::string> expected = {"busy", "box: Proceso finalizado", "idle", "BExportar off",
                                             "BImportar off", "focus BClose", "problems", "open INFORME_TRANSHORALOTUXA.TXT"};
        // A viewer that throws adds an error box with the report's path and the no-viewer text,
        // built from msg::report so that it matches word for word. The box still comes before the
        // window closes.
        if (viewerThrows)
            expected.push_back(msg::report::notOpened(displayPath(s.f.htemp / "INFORME_TRANSHORALOTUXA.TXT"),
                                                      std::string(msg::report::kNoViewer))
                                   .insert(0, "error: "));
        expected.push_back("close");
        EXPECT_EQ(s.view.events, expected) << viewerThrows;
    }
}

TEST(FormSteps, AStoppedRunShowsItsErrorAndLeavesTheButtonsAndTheWindow) {
    School s;
    // A plain file stands where the Horalina folder should be, so the run stops with an error that
    // names it.
    s.f.dir.write("not-a-folder", "x");
    FrontEnd model({"exportar", "x"}, {s.f.dir / "not-a-folder", s.f.dir / "Horalina.ini", s.f.ctx.clock});
    FormSteps steps(model, s.view);
    steps.press(Action::Export);
    // Only three events appear: busy, idle and the error. No button is disabled, nothing is
    // focused and the window does not close.
    ASSERT_EQ(s.view.events.size(), 3u);
    EXPECT_EQ(s.view.events[1], "idle");
    EXPECT_TRUE(s.view.events[2].starts_with("error: ")) << s.view.events[2];
    EXPECT_NE(s.view.events[2].find("not-a-folder"), std::string::npos) << s.view.events[2];
}

// The example school with its planted drops left out: a run with nothing to tell.
void cleanSchool(const std::filesystem::path& tuxa) {
    for (const auto& [name, dropped] : {std::pair<std::string, std::set<int>>{"tuxa_prof.txt", {27}},
                                        {"tuxa_asignatgrupo.txt", {34, 83, 100, 184}}}) {
        std::istringstream in(readFileBytes(tuxa / name));
        std::string kept, line;
        for (int number = 1; std::getline(in, line); ++number)
            if (!dropped.contains(number)) kept += line + "\n";
        // The temporary stream is flushed and closed at the end of the statement, before the next
        // file is read.
        std::ofstream(tuxa / name, std::ios::binary) << kept;
    }
}

// A teacher file that lost most of its lines: the export warns of a big change.
void mostTeachersGone(const std::filesystem::path& tuxa) {
    std::istringstream in(readFileBytes(tuxa / "tuxa_prof.txt"));
    std::string kept, line;
    for (int number = 1; std::getline(in, line) && number <= 10; ++number) kept += line + "\n";
    std::ofstream(tuxa / "tuxa_prof.txt", std::ios::binary) << kept;
}

// Maps each .DBF by file name to its bytes, leaving out SOLUC.DBF, which the tests copy in
// themselves. The extension check is case-sensitive, so only names ending in upper-case .DBF are
// included.
std::map<std::string, std::string> horalinaTables(const std::filesystem::path& htemp) {
    std::map<std::string, std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator(htemp))
        if (entry.path().extension() == ".DBF" && entry.path().filename() != "SOLUC.DBF")
            tables[entry.path().filename().string()] = readFileBytes(entry.path());
    return tables;
}

TEST(FormSteps, TheUndoIsOfferedOnlyAfterAnExportThatReplacedASetAndHasSomethingToTell) {
    struct Case {
        const char* name;
        bool firstRun;  // an export before the one looked at, so that it replaces a set
        FrontEnd::Direction direction;
        void (*change)(const std::filesystem::path& tuxa);
        bool problemsBox, undoOffered;
    };
    // Only an export that replaced an earlier set and has drops or a big change offers the undo.
    // The first export has nothing to replace, the clean one has nothing to tell, and the import
    // offers none.
    const Case cases[] = {
        {"a first export, with drops, kept nothing", false, FrontEnd::Direction::Export, nullptr, true, false},
        {"a second export with drops", true, FrontEnd::Direction::Export, nullptr, true, true},
        {"a second export with a big change", true, FrontEnd::Direction::Export, mostTeachersGone, true, true},
        {"a clean second export", true, FrontEnd::Direction::Export, cleanSchool, false, false},
        {"an import that replaced a timetable", true, FrontEnd::Direction::Import, nullptr, false, false},
    };
    for (const Case& c : cases) {
        School s;
        // Copied in for every case, so the import case has a timetable to read.
        std::filesystem::copy(std::filesystem::path(THT_SOURCE_DIR) / "examples" / "horalina" / "SOLUC.DBF",
                              s.f.htemp / "SOLUC.DBF");
        if (c.firstRun) {
            FrontEnd first({}, {s.f.htemp, s.f.dir / "Horalina.ini", s.f.ctx.clock});
            ASSERT_FALSE(first.run(FrontEnd::Direction::Export, s.view.folder, s.f.sink).error) << c.name;
            FrontEnd again({}, {s.f.htemp, s.f.dir / "Horalina.ini", s.f.ctx.clock});  // the timetable kept too
            // In the import case the earlier import makes the import under test replace a kept
            // timetable, as the case's name says.
            if (c.direction == FrontEnd::Direction::Import) {
                ASSERT_FALSE(again.run(FrontEnd::Direction::Import, s.view.folder, s.f.sink).error) << c.name;
            }
        }
        // Applied after the earlier runs and before the run under test, so only that run sees the
        // change.
        if (c.change) c.change(s.f.tuxa);
        FrontEnd model({}, {s.f.htemp, s.f.dir / "Horalina.ini", s.f.ctx.clock});
        const FrontEnd::Click click = model.run(c.direction, s.view.folder, s.f.sink);
        ASSERT_FALSE(click.error) << c.name << ": " << click.errorText();
        // The problems box is checked only for exports; for the import the only check is that no
        // undo is offered.
        if (c.direction == FrontEnd::Direction::Export) {
            EXPECT_EQ(click.problems.has_value(), c.problemsBox) << c.name;
        }
        EXPECT_EQ(click.problems && click.problems->undoOffered, c.undoOffered) << c.name;
        // An undo that is offered must also be announced in the problems text, through kUndoOffer.
        if (c.undoOffered) {
            EXPECT_NE(click.problems->text.find(msg::report::kUndoOffer), std::string::npos) << click.problems->text;
        }
    }
}

TEST(FormSteps, UndoingAnExportStartedAsHoralinaStartsItBringsBackTheSetAndLeavesStatusZero) {
    School s;
    {
        FrontEnd first({}, {s.f.htemp, s.f.dir / "Horalina.ini", s.f.ctx.clock});
        // A first export, so that the one pressed later replaces a set and there is a set to bring
        // back.
        ASSERT_FALSE(first.run(FrontEnd::Direction::Export, s.view.folder, s.f.sink).error);
    }
    // The tables as the first export left them, which is the state the undo must bring back.
    const auto before = horalinaTables(s.f.htemp);
    // Cuts the teachers to ten, so the second export warns of a big change and offers the undo.
    mostTeachersGone(s.f.tuxa);
    s.view.undoAnswer = true;
    const std::filesystem::path ini = s.f.dir / "Horalina.ini";
    FrontEnd model({"exportar", "x"}, {s.f.htemp, ini, s.f.ctx.clock});
    FormSteps steps(model, s.view);
    steps.press(Action::Export);
    // The eleven events are busy, box, idle, two buttons off, focus BClose and the problems box,
    // then busy and idle for the undo, its box and close.
    ASSERT_EQ(s.view.events.size(), 11u) << ::testing::PrintToString(s.view.events);
    EXPECT_EQ(s.view.events[5], "focus BClose");
    EXPECT_EQ(s.view.events[6], "problems, undo offered");
    EXPECT_EQ(s.view.events[7], "busy");
    EXPECT_EQ(s.view.events[8], "idle");
    EXPECT_TRUE(s.view.events[9].starts_with("box: Exportación deshecha")) << s.view.events[9];
    EXPECT_EQ(s.view.events[10], "close");
    steps.closing();
    EXPECT_EQ(horalinaTables(s.f.htemp), before);
    // Once the export is undone, the status is 0 and the ini file holds Transformado=0.
    EXPECT_EQ(model.status(), 0);
    EXPECT_NE(readFileBytes(ini).find("Transformado=0"), std::string::npos) << readFileBytes(ini);
    // The export undone is kept in turn: the undo can itself be undone with `restaurar`.
    EXPECT_EQ(listKeptSets(s.f.htemp).size(), 2u);
    // Offered once: a second undo has nothing to do.
    EXPECT_FALSE(model.undo().error);
    EXPECT_EQ(listKeptSets(s.f.htemp).size(), 2u);
}

// The window's restore, in interactive mode: with no set it says so; the
// user may cancel; a set chosen comes back, and the one replaced is kept.
TEST(FormSteps, TheRestoreOffersTheKeptSetsAndBringsBackTheOneChosen) {
    School s;
    const std::filesystem::path ini = s.f.dir / "Horalina.ini";
    {
        FrontEnd model({}, {s.f.htemp, ini, s.f.ctx.clock});
        FormSteps steps(model, s.view);
        // With no set kept yet, the view gets only busy, idle and a box that says so and names the
        // kept-sets folder.
        steps.press(Action::Restore);
        ASSERT_EQ(s.view.events.size(), 3u) << ::testing::PrintToString(s.view.events);
        EXPECT_TRUE(s.view.events[2].starts_with("box: No hay ninguna copia guardada que restaurar")) << s.view.events[2];
        EXPECT_NE(s.view.events[2].find("transHoraloTuxa copias"), std::string::npos) << s.view.events[2];
    }
    // Two exports with different teacher files: the second keeps the first one's tables as the
    // only set and leaves different tables in place.
    FrontEnd({}, {s.f.htemp, ini, s.f.ctx.clock}).run(FrontEnd::Direction::Export, s.view.folder, s.f.sink);
    const auto first = horalinaTables(s.f.htemp);
    mostTeachersGone(s.f.tuxa);
    FrontEnd({}, {s.f.htemp, ini, s.f.ctx.clock}).run(FrontEnd::Direction::Export, s.view.folder, s.f.sink);
    const auto second = horalinaTables(s.f.htemp);
    // The two must differ, or a restore that changed nothing would still pass.
    ASSERT_NE(first, second);

    // Cancelled: nothing changes.
    s.view.events.clear();
    FrontEnd model({}, {s.f.htemp, ini, s.f.ctx.clock});
    FormSteps steps(model, s.view);
    steps.press(Action::Restore);
    // choice is empty, so the view answers Cancelar: the set is listed but nothing is restored.
    EXPECT_EQ(s.view.events, (std::vector<std::string>{"busy", "idle", "choose among 1"}));
    EXPECT_EQ(horalinaTables(s.f.htemp), second);

    s.view.events.clear();
    // Picks the first entry listed, which is the only one, the set the second export replaced.
    s.view.choice = 0;
    steps.press(Action::Restore);
    // The press lists the one set again, and the box naming the chosen set's date comes last.
    ASSERT_EQ(s.view.events.size(), 6u) << ::testing::PrintToString(s.view.events);
    EXPECT_TRUE(s.view.events[5].starts_with("box: Copia del " + s.view.listed[0].when + " restaurada")) << s.view.events[5];
    EXPECT_EQ(horalinaTables(s.f.htemp), first);
    // The restore kept the tables it replaced as a second set, and the last one listed holds the
    // second export's tables.
    const std::vector<KeptSet> kept = listKeptSets(s.f.htemp);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(horalinaTables(kept.back().folder), second);
    EXPECT_NE(s.view.events[5].find(displayPath(kept.back().folder)), std::string::npos) << s.view.events[5];
    // A user's window keeps no status.
    EXPECT_FALSE(std::filesystem::exists(ini));
    EXPECT_EQ(model.status(), 0);
}

TEST(FormSteps, TheRestoreIsNotOfferedInTheWindowHoralinaStarts) {
    School s;
    FrontEnd model({"exportar", "x"}, {s.f.htemp, s.f.dir / "Horalina.ini", s.f.ctx.clock});
    // With the arguments Horalina's start uses, the restore is off, and pressing it asks the view
    // nothing.
    EXPECT_FALSE(model.offersRestore());
    FormSteps steps(model, s.view);
    steps.press(Action::Restore);
    EXPECT_TRUE(s.view.events.empty());
    const Control& restore = control(kRestoreButtonId);
    // With the last argument true, the button is hidden in every panel layout; with it false and
    // both panels shown, it is shown.
    for (const Panels panels : {Panels::Both, Panels::ExportOnly, Panels::ImportOnly})
        EXPECT_FALSE(shown(restore, panels, true));
    EXPECT_TRUE(shown(restore, Panels::Both, false));
}

TEST(FormSteps, HelpAsksForTheFocusedControlsContextAndReportsWhatStopsIt) {
    School s;
    FrontEnd model({}, {s.f.htemp, s.f.dir / "Horalina.ini", s.f.ctx.clock});
    FormSteps steps(model, s.view);
    // Pressed with no control given, help opens its contents.
    steps.press(Action::Help);
    steps.helpFor(find("Label3"));  // no context of its own: its panel's
    steps.helpFor(find("Label5"));  // nor has its panel: the window's
    // With no control at all the request still carries context 3, unlike the press of Help above,
    // which asks for the contents.
    steps.helpFor(nullptr);
    s.view.helpThrows = true;
    steps.helpFor(find("BClose"));
    // Five help requests and one error box: the request that throws is still recorded, and the
    // error naming TUXA.chm follows it.
    ASSERT_EQ(s.view.events.size(), 6u);
    EXPECT_EQ(std::vector(s.view.events.begin(), s.view.events.begin() + 5),
              (std::vector<std::string>{"help contents", "help 3", "help 3", "help 3", "help 3"}));
    EXPECT_TRUE(s.view.events[5].starts_with("error: ")) << s.view.events[5];
    EXPECT_NE(s.view.events[5].find("TUXA.chm"), std::string::npos) << s.view.events[5];
}

}  // namespace
}  // namespace tht::form
