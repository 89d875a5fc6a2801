#pragma once

#include <functional>
#include <string>

// Watches the saves of the game in play. The first save that fails after one that landed (or
// after the launch) tells the player once through the installed notifier; the saves that follow
// keep being tried (the play screen saves every second and with every word, each save writing the
// whole level), and the first that lands again is logged and re-arms the notice.
class SaveWatch {
public:
    static constexpr const char* NOTICE =
        "Your game cannot be saved right now (is the disk full?). The game keeps trying.";

    using Notifier = std::function<void(const std::string& text)>;

    // Shows the notice on the screen; none installed: the failure is only logged.
    static void setNotifier(Notifier notifier);
    // One save's outcome.
    static void report(bool saved);
    // A save has failed since the last one that landed.
    static bool isFailing();
    // Forgets the state (a new run, tests).
    static void reset();
};
