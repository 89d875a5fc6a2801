#pragma once

#include "TournamentDashboardView.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

// The tournament service's screen over the running one, as the game draws it: finding an opponent
// (how long it has waited, and when a robot will join), the opponent found (name, robot or
// person), or why versus play cannot go on. Cancel (or the back key) leaves it; a found opponent
// closes it by itself after FOUND_SECONDS. It takes every touch and key while shown.
class TournamentDashboard : public TournamentDashboardView {
public:
    static constexpr const char* NODE_NAME = "tournamentDashboard";
    static constexpr int Z_ORDER = 10002;
    static constexpr float FOUND_SECONDS = 2.0f;

    enum class State { FINDING, FOUND, PROBLEM };

    // onCancel: the player leaves (cancel, close, the back key); onFound: FOUND_SECONDS after
    // showOpponent.
    static TournamentDashboard* create(const std::string& playerName, Callback onCancel, Callback onFound);
    // Adds it over the running screen; false when there is none.
    bool show() override;
    // Takes it off the screen; it calls nothing any more.
    void dismiss() override;

    void showWaiting(int botWaitSeconds) override;
    void showOpponent(const std::string& name, bool isBot) override;
    void showProblem(const std::string& message) override;
    void cancel();

    State getState() const { return mState; }
    float getWaitedSeconds() const { return mWaited; }

    bool init(const std::string& playerName, Callback onCancel, Callback onFound);
    const char* getClassName() const override { return "TournamentDashboard"; }

private:
    void build(const std::string& playerName);
    void tick(float dt);
    void refreshWait();
    // heightShare: the picture's size as a share of the card's height.
    void setPicture(const std::string& file, float heightShare = 0.24f);

    State mState = State::FINDING;
    Callback mOnCancel;
    Callback mOnFound;
    float mWaited = 0;
    int mBotWait = -1; // not told yet
    engine::Label* mStatus = nullptr;
    engine::Label* mDetail = nullptr;
    engine::Label* mOpponent = nullptr;
    engine::Sprite* mPicture = nullptr;
    engine::Sprite* mSpinner = nullptr;
    engine::Node* mButton = nullptr;
    engine::Label* mButtonText = nullptr;
    engine::Size mCard;
};
