/*
 * Keeps SIGINT, SIGTERM and SIGHUP blocked for the calling thread while a StopSignalsHeld lives,
 * restoring the earlier mask when it ends.
 */
#include "platform/commit_renames.h"

#include <signal.h>

namespace tht {

struct StopSignalsHeld::Saved {
    sigset_t mask;
};

StopSignalsHeld::StopSignalsHeld() : saved_(std::make_unique<Saved>()) {
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, s);
    ::pthread_sigmask(SIG_BLOCK, &stops, &saved_->mask);
}

StopSignalsHeld::~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_->mask, nullptr); }

}  // namespace tht
