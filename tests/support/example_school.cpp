/*
 * Sets up the example school in a run fixture and drives whole runs over it. The constructor
 * copies every file of the source tree's examples/escuela folder into tuxa; run builds a
 * command-line run driver with the fixture's htemp, clock and Horalina.ini status file, and runs
 * one order over tuxa with messages going to sink.
 */
#include "support/example_school.h"

#include <string>

namespace tht::test {

namespace fs = std::filesystem;

ExampleSchool::ExampleSchool() {
    for (const auto& entry : fs::directory_iterator(fs::path(THT_SOURCE_DIR) / "examples" / "escuela"))
        fs::copy_file(entry.path(), tuxa / entry.path().filename());
}

RunEnd ExampleSchool::run(RunKind kind, RestoreOrder restore) {
    RunDriver driver({.mode = InvocationMode::CommandLine, .htemp = htemp, .statusFile = ini(), .clock = ctx.clock});
    RunOrder order;
    order.kind = kind;
    order.folder = tuxa.string();
    order.messages = &sink;
    order.restore = std::move(restore);
    return driver.runOnce(order);
}

void ExampleSchool::changeSchool() const {
    for (const auto& entry : fs::directory_iterator(tuxa)) {
        if (!entry.is_regular_file()) continue;
        std::string bytes = readBytes(entry.path());
        // Each "Aula" becomes "Bula" by its first byte; the search resumes one past the match.
        for (std::size_t at = bytes.find("Aula"); at != std::string::npos; at = bytes.find("Aula", at + 1))
            bytes[at] = 'B';
        writeTuxa(entry.path().filename().string(), bytes);
    }
}

}  // namespace tht::test
