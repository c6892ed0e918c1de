#include "platform/commit_renames.h"

#include <windows.h>

#include "platform/win/signal_cleanup.h"

namespace tht {

// The console handler removes our temporary files and ends the process; it
// waits for this hold. Not a CleanupPause: the commit writes its journal and
// hands its files over meanwhile, which takes the registry's lock alone.
struct StopSignalsHeld::Saved {
    CommitHold hold;
};

StopSignalsHeld::StopSignalsHeld() : saved_(std::make_unique<Saved>()) {}
StopSignalsHeld::~StopSignalsHeld() = default;

}  // namespace tht
