/*
 * Holds the one service object the process uses and answers every request with a "no tournament"
 * default, so callers need no null check. getInstance() and setInstance() share the holder in
 * installed(); the base object is built only when getInstance() finds that holder empty. Derived
 * services override the virtual calls and send their notifications through
 * postFromServiceThread().
 */
#include "TournamentService.h"

#include "engine/Log.h"
#include "engine/NotificationCenter.h"

namespace nextpeer {

namespace {

// A function-local static is built on first use, so this works even when called from another
// file's static initialiser.
std::unique_ptr<TournamentService>& installed() {
    static std::unique_ptr<TournamentService> service;
    return service;
}

} // namespace

TournamentService& TournamentService::getInstance() {
    std::unique_ptr<TournamentService>& service = installed();
    if (!service) {
        service = std::make_unique<TournamentService>();
    }
    return *service;
}

// The assignment destroys the previous service, so a reference taken from getInstance() earlier
// must not be used afterwards.
void TournamentService::setInstance(std::unique_ptr<TournamentService> service) {
    installed() = std::move(service);
}

bool TournamentService::isValidKey(const std::string& key) {
    if (key.size() != 32) {
        return false;
    }
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The payload needs a count of its own, because record gives up its count on return, before
// delivery. A null record posts an empty payload.
void TournamentService::postFromServiceThread(const std::string& name, engine::RefPtr<engine::Ref> record) {
    std::shared_ptr<void> payload;
    if (record) {
        engine::Ref* object = record.get();
        object->retain();
        // The deleter pairs with the retain above and runs on whichever thread drops the last copy
        // of the payload.
        payload =
            std::shared_ptr<void>(object, [](void* held) { static_cast<engine::Ref*>(held)->release(); });
    }
    engine::NotificationCenter::getInstance().postFromAnyThread(name, std::move(payload));
}

void TournamentService::initialize(const std::string& key) {
    if (!isValidKey(key)) {
        engine::log("Tournament service key is not 32 lowercase hexadecimal digits");
    }
    mKey = key;
    mInitialized = true;
    engine::log("Tournament service initialised");
}

void TournamentService::enableRankingDisplay(bool enabled) {
    mRankingDisplay = enabled;
}

void TournamentService::launchDashboard() {
    engine::log("Tournament service: no service available");
}

bool TournamentService::isCurrentlyInTournament() {
    return false;
}

int TournamentService::timeLeftInTournament() {
    return 0;
}

std::string TournamentService::getCurrentPlayerName() {
    return "Player";
}

void TournamentService::pushDataToOtherPlayers(const uint8_t*, size_t) {}

void TournamentService::reportScoreForCurrentTournament(uint32_t) {}

void TournamentService::reportForfeitForCurrentTournament() {}

} // namespace nextpeer
