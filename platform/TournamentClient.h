#pragma once

#include "TournamentConnection.h"
#include "TournamentService.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TournamentDashboardView;
namespace nextpeer {
class TournamentStartData;
}

// The tournament service of the game: the operations the game calls, over the tournament protocol
// to a server (or the service run in this process), with the service's own dashboard. What the
// network thread learns is queued under a mutex and handled on the main thread, where it becomes
// the service's notifications, posted through the engine's queue: the game sees each one at the
// start of a later frame, never inside one of its own calls. The answers the game asks for at once
// (in a tournament, time left, player name) come from local state.
class TournamentClient : public nextpeer::TournamentService {
public:
    // Posted (without an object) when the network thread has queued something for the main thread.
    static constexpr const char* EVENTS_WAITING = "quillory_tournament_client_events";

    struct Config {
        TournamentConnection::Route route;
        std::string wordDatabasePath;
        std::string clientVersion = "1.0";
        std::chrono::milliseconds helloTimeout{10000};
        // The local player's name, asked on the main thread when a search begins.
        std::function<std::string()> playerName;
        // The dashboard shown while a search runs (the game draws it); none: the search runs unseen.
        std::function<TournamentDashboardView*(const std::string& playerName, std::function<void()> onCancel,
                                               std::function<void()> onFound)>
            dashboard;
        // A short note on the screen (the connection lost mid-game); none: only the log has it.
        std::function<void(const std::string& text)> note;
    };

    explicit TournamentClient(Config config);
    ~TournamentClient() override;

    void launchDashboard() override;
    bool isCurrentlyInTournament() override;
    int timeLeftInTournament() override;
    std::string getCurrentPlayerName() override;
    void pushDataToOtherPlayers(const uint8_t* bytes, size_t length) override;
    void reportScoreForCurrentTournament(uint32_t score) override;
    void reportForfeitForCurrentTournament() override;
    void shutdown() override;

    // The player leaves the dashboard: a search under way ends, a tournament it already got is left.
    void cancelSearch();
    TournamentDashboardView* getDashboard() const { return mDashboard.get(); }

    // What a server takes as a name: 1 to 32 bytes of printable UTF-8, cut at a character;
    // "Player" when nothing is left.
    static std::string cleanPlayerName(const std::string& name);

private:
    void queueEvent(TournamentEvent event);
    void takeEvents();
    void handle(const TournamentEvent& event);
    void matchFound(const TournamentEvent& event);
    void startGame();
    void ended(const TournamentEvent& event);
    void failed(const std::string& message);
    void closeDashboard(bool startingGame);
    void postPeerData(const protocol::PeerData& data, const char* notification);

    Config mConfig;
    TournamentConnection mConnection;
    std::mutex mEventsMutex;
    std::vector<TournamentEvent> mEvents;
    uint64_t mSearch = 0;
    engine::RefPtr<TournamentDashboardView> mDashboard;
    engine::RefPtr<nextpeer::TournamentStartData> mHeldStart;
    bool mObserving = false;
};
