/*
 * Each callback appends what it was given to a vector of its own, in order of arrival, and a
 * cancel only raises a counter. A test can so check both the content and the number of messages.
 * Nothing is answered, and nothing is cleared between calls.
 */
#pragma once

#include "service/Participant.h"

#include <vector>

// Keeps everything a tournament or the lobby tells a player.
struct FakeParticipant : server::Participant {
    std::vector<protocol::TournamentStart> starts;
    std::vector<protocol::PeerData> data;
    std::vector<protocol::TournamentEnd> ends;
    std::vector<protocol::OpponentLeft> left;
    std::vector<uint16_t> queued;
    int cancelled = 0;

    void tournamentStarted(const protocol::TournamentStart& start) override { starts.push_back(start); }
    void peerData(const protocol::PeerData& received) override { data.push_back(received); }
    void tournamentEnded(const protocol::TournamentEnd& end) override { ends.push_back(end); }
    void opponentLeft(const protocol::OpponentLeft& gone) override { left.push_back(gone); }
    void matchQueued(uint16_t botWaitSeconds) override { queued.push_back(botWaitSeconds); }
    void matchCancelled() override { ++cancelled; }
};
