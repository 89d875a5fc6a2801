#pragma once

#include "TournamentService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A tournament service whose state the test sets and whose calls it reads. install() makes it the
// process-wide service and returns it; the test's teardown puts back the one with no tournament.
class FakeTournamentService : public nextpeer::TournamentService {
public:
    static FakeTournamentService& install() {
        auto service = std::make_unique<FakeTournamentService>();
        FakeTournamentService& installed = *service;
        nextpeer::TournamentService::setInstance(std::move(service));
        return installed;
    }
    static void uninstall() { nextpeer::TournamentService::setInstance(nullptr); }

    bool isCurrentlyInTournament() override { return inTournament; }
    int timeLeftInTournament() override { return timeLeft; }
    std::string getCurrentPlayerName() override { return playerName; }
    void launchDashboard() override { ++dashboardLaunches; }
    void pushDataToOtherPlayers(const uint8_t* bytes, size_t length) override {
        pushed.emplace_back(bytes, bytes + length);
    }
    void reportScoreForCurrentTournament(uint32_t score) override { reportedScores.push_back(score); }
    void reportForfeitForCurrentTournament() override { ++forfeits; }

    bool inTournament = false;
    int timeLeft = 0;
    std::string playerName = "Me";
    int dashboardLaunches = 0;
    int forfeits = 0;
    std::vector<std::vector<uint8_t>> pushed;
    std::vector<uint32_t> reportedScores;
};
