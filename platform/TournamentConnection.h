#pragma once

#include "protocol/ServerMessages.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TournamentLink;
class TournamentLoop;

// What the network thread tells the game's side, in the order it happened.
struct TournamentEvent {
    enum class Kind : uint8_t {
        LOG,           // a line for the game's log
        QUEUED,        // waiting for an opponent; botWaitSeconds
        STARTED,       // start
        PEER_DATA,     // data
        OPPONENT_LEFT, // data.sender left the tournament
        ENDED,         // end, or lost with message when the link went down mid-tournament
        FAILED,        // the search could not go on: message says why, for the player
    };
    Kind kind = Kind::LOG;
    uint64_t search = 0;  // the search it belongs to
    std::string playerId; // the local player's, once the server gave one
    std::string message;
    uint16_t botWaitSeconds = 0;
    bool lost = false;
    protocol::TournamentStart start;
    protocol::PeerData data;
    protocol::TournamentEnd end;
};

// The client's side of the protocol on its loop (a network thread of its own, or the game's main
// loop): one connection per search (hello, find-match, the tournament, its end), pings while it is
// open, and the local state the game asks for at once (in a tournament, time left) under a mutex.
// The public calls come from the main thread and return at once; the work is posted to the loop,
// and what it learns goes out through the event sink, on the loop.
class TournamentConnection {
public:
    using EventSink = std::function<void(TournamentEvent)>;
    // Where the protocol runs, and what carries its frames there.
    struct Route {
        std::function<std::unique_ptr<TournamentLoop>()> loop;
        std::function<std::unique_ptr<TournamentLink>(TournamentLoop&)> link;
    };
    static constexpr std::chrono::seconds PING_INTERVAL{20};
    // A server heard from for this long is taken as gone (it answers every ping at once).
    static constexpr std::chrono::seconds SILENCE_LIMIT{45};

    struct Config {
        Route route;
        std::string wordDatabasePath; // its bank hash goes in the hello
        std::string clientVersion = "1.0";
        // A connection whose server does not answer the hello within this is given up.
        std::chrono::milliseconds helloTimeout{10000};
    };

    TournamentConnection(Config config, EventSink sink);
    ~TournamentConnection();
    TournamentConnection(const TournamentConnection&) = delete;
    TournamentConnection& operator=(const TournamentConnection&) = delete;

    // Connects, says hello and asks for a match; a search under way is ended first.
    void beginSearch(uint64_t search, const std::string& playerName);
    // Leaves the queue, or a tournament that already started for it; nothing more is reported.
    void cancelSearch();
    void sendPeerData(std::vector<uint8_t> data);
    void reportScore(uint32_t score);
    // Out of the tournament at once; the server's end notice follows.
    void forfeit();
    // Closes the link and stops the loop; nothing is reported after it returns.
    void stop();

    bool inTournament() const;
    // Whole seconds left by the server's clock: its length less the time since the start arrived,
    // on the loop's clock.
    int secondsLeft() const;
    // The name sent in the hello of the current search.
    std::string playerName() const;

private:
    class Network;

    void post(std::function<void(Network&)> work);

    Config mConfig;
    EventSink mSink;
    // Made at the first call; the network is destroyed on the loop, before it.
    std::unique_ptr<TournamentLoop> mLoop;
    std::unique_ptr<Network> mNetwork;
    bool mStopped = false;

    friend class Network;
    mutable std::mutex mStateMutex;
    bool mInTournament = false;
    uint32_t mTournamentSeconds = 0;
    std::chrono::steady_clock::time_point mStartedAt{};
    std::string mPlayerName;
};
