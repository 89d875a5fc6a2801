/*
 * Turns the outcomes of successive saves into one notice per run of failures: each report is
 * compared with the shared failing flag, and only a change is acted on.
 */
#include "store/SaveWatch.h"

#include "engine/Log.h"

namespace {

struct State {
    SaveWatch::Notifier notifier;
    bool failing = false;
};

State& state() {
    static State watched; // main thread only, as every save
    return watched;
}

} // namespace

void SaveWatch::setNotifier(Notifier notifier) {
    state().notifier = std::move(notifier);
}

void SaveWatch::report(bool saved) {
    State& watched = state();
    if (saved) {
        if (watched.failing) {
            engine::log("Saving works again; the game in play is saved");
        }
        watched.failing = false;
        return;
    }
    if (watched.failing) {
        return; // told once: the next saves keep trying quietly
    }
    // Set before the notifier runs, so a failure reported from inside it returns early above.
    watched.failing = true;
    engine::log("A save failed; the player is told once and the game keeps trying");
    if (watched.notifier) {
        watched.notifier(NOTICE);
    }
}

bool SaveWatch::isFailing() {
    return state().failing;
}

// Clears the flag alone; the installed notifier stays.
void SaveWatch::reset() {
    state().failing = false;
}
