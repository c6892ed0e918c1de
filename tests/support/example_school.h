#pragma once
// The example school's TUXA files in a run fixture, and whole runs on it
// through the run driver, as the command line makes them.
#include <filesystem>

#include "front_end/run_driver.h"
#include "support/tuxa_builder.h"

namespace tht::test {

struct ExampleSchool : RunFixture {
    ExampleSchool();
    std::filesystem::path ini() const { return dir / "Horalina.ini"; }
    RunEnd run(RunKind kind, RestoreOrder restore = {});
    // Another school in the same files (each "Aula" made "Bula"), so that an
    // export differs from the last.
    void changeSchool() const;
};

}  // namespace tht::test
