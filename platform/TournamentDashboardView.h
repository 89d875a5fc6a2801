#pragma once

#include "engine/Layer.h"

#include <functional>
#include <string>

// What the tournament client shows over the running screen while it finds an opponent. The game
// draws it (TournamentClient::Config::dashboard makes one); the client tells it what happens, and
// it calls back when the player leaves it or the opponent found has been shown long enough.
class TournamentDashboardView : public engine::Layer {
public:
    using Callback = std::function<void()>;

    // Adds it over the running screen; false when there is none.
    virtual bool show() = 0;
    // Takes it off the screen; it calls nothing any more.
    virtual void dismiss() = 0;
    virtual void showWaiting(int botWaitSeconds) = 0;
    virtual void showOpponent(const std::string& name, bool isBot) = 0;
    virtual void showProblem(const std::string& message) = 0;
};
