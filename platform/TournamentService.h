#pragma once

#include "engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace nextpeer {

// Names of the notifications the service posts on the main thread.
namespace TournamentNotification {
inline constexpr const char* TOURNAMENT_STARTED = "nextpeer_tournament_started";
inline constexpr const char* TOURNAMENT_ENDED = "nextpeer_tournament_ended";
inline constexpr const char* INCOMING_DATA_PACKET = "nextpeer_incoming_data_packet";
inline constexpr const char* DASHBOARD_WILL_APPEAR = "nextpeer_dashboard_will_appear";
inline constexpr const char* DASHBOARD_DID_APPEAR = "nextpeer_dashboard_did_appear";
inline constexpr const char* DASHBOARD_WILL_DISAPPEAR = "nextpeer_dashboard_will_disappear";
inline constexpr const char* DASHBOARD_DID_DISAPPEAR = "nextpeer_dashboard_did_disappear";
inline constexpr const char* DASHBOARD_RETURN_TO_GAME = "nextpeer_dashboard_return_to_game";
inline constexpr const char* RECEIVE_SYNCHRONIZED_EVENT = "nextpeer_receive_synchronized_event";
// The opponent forfeited, left or was lost; the game plays on. Object: a peer data record naming
// that player, with no message bytes.
inline constexpr const char* OPPONENT_LEFT = "quillory_opponent_left";
} // namespace TournamentNotification

// What the game asks of the multiplayer tournament service, through one process-wide object. This
// base is the service with nothing behind it: no tournament ever runs. Real services derive from it.
class TournamentService {
public:
    virtual ~TournamentService() = default;

    static TournamentService& getInstance();
    // Replaces the process-wide service (nullptr restores the one with no tournament).
    static void setInstance(std::unique_ptr<TournamentService> service);

    // key: the game's 32-digit lowercase hexadecimal key; kept, never logged.
    virtual void initialize(const std::string& key);
    virtual void enableRankingDisplay(bool enabled);
    virtual void launchDashboard();
    virtual bool isCurrentlyInTournament();
    virtual int timeLeftInTournament();
    virtual std::string getCurrentPlayerName();
    virtual void pushDataToOtherPlayers(const uint8_t* bytes, size_t length);
    virtual void reportScoreForCurrentTournament(uint32_t score);
    virtual void reportForfeitForCurrentTournament();
    // Ends the service's own work (threads, connections) as the program stops; a tournament in
    // play is left.
    virtual void shutdown() {}

    bool isInitialized() const { return mInitialized; }
    bool isRankingDisplayEnabled() const { return mRankingDisplay; }
    static bool isValidKey(const std::string& key);

protected:
    const std::string& getKey() const { return mKey; }
    // From any thread: queues the notification with its record (kept alive until delivered); the
    // engine delivers it on the main thread at the start of the next frame.
    static void postFromServiceThread(const std::string& name, engine::RefPtr<engine::Ref> record = {});

private:
    std::string mKey;
    bool mInitialized = false;
    bool mRankingDisplay = true;
};

} // namespace nextpeer
