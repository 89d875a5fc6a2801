/*
 * Checks the two ways out of the game: NativeUtils calls to the platform and the tournament
 * service. A recording bridge turns each platform call into a line of text, and with no bridge
 * installed sign-in is answered locally and kept in the user settings. Tournament callbacks raised
 * on another thread wait in the notification centre until drainPending() delivers them. Bridge,
 * service and centre are shared instances, so tests set them to a known state or remove what they
 * installed.
 */
#include "DesktopNativeServices.h"
#include "TournamentP2PData.h"
#include "TournamentService.h"
#include "TournamentStartData.h"
#include "app/NativeUtils.h"

#include "ModelTestSupport.h"

#include "engine/NotificationCenter.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

// Records what reaches the platform side.
class RecordingBridge : public NativeBridge {
public:
    // Keeps a reference to the caller's list, because the bridge itself is handed over to
    // NativeBridge and the test still has to read the calls. The list must outlive the bridge.
    explicit RecordingBridge(std::vector<std::string>& calls) : mCalls(calls) {}
    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const std::vector<Argument>& args) override {
        // A void call always gets a space after its signature, even with no arguments, which is
        // why expected lines such as "showAd ()V " end in a space. Boolean calls have no arguments
        // and no such space.
        mCalls.push_back(classPath + " " + method + " " + signature + " " +
                         DesktopNativeServices::describe(args));
    }
    bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature) override {
        mCalls.push_back(classPath + " " + method + " " + signature);
        return true;
    }

private:
    std::vector<std::string>& mCalls;
};

} // namespace

TEST(NativeUtils, EveryOperationCallsItsPlatformMethod) {
    std::vector<std::string> calls;
    NativeBridge::setInstance(std::make_unique<RecordingBridge>(calls));
    const std::string bridge = NativeUtils::BRIDGE_CLASS;
    EXPECT_TRUE(NativeUtils::isSignedIn());
    NativeUtils::isSignInCancelled();
    NativeUtils::signIn();
    NativeUtils::signOut();
    // The score does not fit in 32 bits, so narrowing it anywhere on the way would change the
    // recorded number. The J in the expected signature is the JNI code for a 64-bit long.
    NativeUtils::submitScore("board", 123456789012L);
    NativeUtils::unlockAchievement("first");
    NativeUtils::incrementAchievement("steps", 3);
    NativeUtils::showAchievements();
    NativeUtils::showLeaderboards();
    NativeUtils::showLeaderboard("board");
    // Has no line in the expected list: fifteen operations are called and fourteen reach the
    // bridge.
    NativeUtils::initAd();
    NativeUtils::showAd();
    NativeUtils::hideAd();
    NativeUtils::showInterstitialAd();
    NativeUtils::hideInterstitialAd();
    const std::vector<std::string> expected = {
        bridge + " isSignedIn ()Z",
        bridge + " isSignInCancelled ()Z",
        bridge + " gameServicesSignIn ()V ",
        bridge + " gameServicesSignOut ()V ",
        bridge + " submitScore (Ljava/lang/String;J)V \"board\", 123456789012",
        bridge + " unlockAchievement (Ljava/lang/String;)V \"first\"",
        bridge + " incrementAchievement (Ljava/lang/String;I)V \"steps\", 3",
        bridge + " showAchievements ()V ",
        bridge + " showLeaderboards ()V ",
        bridge + " showLeaderboard (Ljava/lang/String;)V \"board\"",
        bridge + " showAd ()V ",
        bridge + " hideAd ()V ",
        bridge + " showInterstitialAd ()V ",
        bridge + " hideInterstitialAd ()V ",
    };
    EXPECT_EQ(calls, expected);
    // Removes the bridge while the list it refers to still exists; left installed, it would write
    // to a dead local variable on the next call.
    NativeBridge::setInstance(nullptr);
}

TEST(NativeUtils, TableHoldsEachOperationOnceInOrder) {
    std::set<std::string> names;
    for (size_t i = 0; i < NativeUtils::PLATFORM_METHODS.size(); ++i) {
        // Each row's position must equal its operation's enum value, so a row inserted or moved
        // without the enum fails here.
        EXPECT_EQ(NativeUtils::PLATFORM_METHODS[i].operation, static_cast<NativeUtils::Operation>(i));
        // A row may have a null name, and such rows are left out of the duplicate check. For the
        // others, insert() reports false in second when the name was already there.
        if (NativeUtils::PLATFORM_METHODS[i].name != nullptr) {
            EXPECT_TRUE(names.insert(NativeUtils::PLATFORM_METHODS[i].name).second);
        }
    }
}

TEST(DesktopNativeServices, SignInIsALocalProfileFalseUntilSignedIn) {
    ModelTestArea area;
    NativeBridge::setInstance(nullptr);
    EXPECT_FALSE(NativeUtils::isSignedIn());
    EXPECT_FALSE(NativeUtils::isSignInCancelled());
    NativeUtils::signIn();
    EXPECT_EQ(area.countLog("NativeUtils::signIn"), 1);
    EXPECT_TRUE(NativeUtils::isSignedIn());
    // Dropping the settings instance forces the next read to build a new one, so the signed-in
    // state has to come from what was stored and not from memory.
    engine::UserDefault::destroyInstance(); // kept across launches
    EXPECT_TRUE(NativeUtils::isSignedIn());
    NativeUtils::signOut();
    EXPECT_FALSE(NativeUtils::isSignedIn());
}

TEST(TournamentService, DefaultServiceReportsNoTournamentAndNeverLogsItsKey) {
    ModelTestArea area;
    nextpeer::TournamentService::setInstance(nullptr);
    nextpeer::TournamentService& service = nextpeer::TournamentService::getInstance();
    const std::string key = "0123456789abcdef0123456789abcdef";
    service.initialize(key);
    service.enableRankingDisplay(false);
    EXPECT_TRUE(service.isInitialized());
    EXPECT_FALSE(service.isRankingDisplayEnabled());
    EXPECT_FALSE(service.isCurrentlyInTournament());
    EXPECT_EQ(service.timeLeftInTournament(), 0);
    const uint8_t bytes[12] = {1};
    service.pushDataToOtherPlayers(bytes, sizeof bytes);
    service.reportScoreForCurrentTournament(10);
    service.reportForfeitForCurrentTournament();
    // Runs after all the service calls above, so that a key written to the log by one of them
    // would be found.
    for (const std::string& line : area.log()) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    }
    EXPECT_TRUE(nextpeer::TournamentService::isValidKey(key));
    // Differs from the accepted key only in having some capital letters, so the check is
    // case-sensitive; the next one fails on length.
    EXPECT_FALSE(nextpeer::TournamentService::isValidKey("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(nextpeer::TournamentService::isValidKey("abc"));
}

TEST(TournamentService, RecordsAreEngineObjects) {
    nextpeer::TournamentStartData* start = nextpeer::TournamentStartData::create();
    start->players.push_back({"Ann", "p1", "", false});
    start->players.push_back({"Bot", "p2", "", true});
    EXPECT_TRUE(start->players.back().playerIsBot);
    nextpeer::TournamentP2PData* data = nextpeer::TournamentP2PData::create();
    data->message = {1, 0, 0, 0};
    EXPECT_EQ(data->getReferenceCount(), 1u);
    engine::AutoreleasePool::getInstance().clear();
}

namespace {

// A service whose callbacks come from its own thread.
class ThreadedService : public nextpeer::TournamentService {
public:
    void startFromAnotherThread(uint32_t seed) {
        std::thread([seed] {
            engine::RefPtr<nextpeer::TournamentStartData> start =
                nextpeer::TournamentStartData::createOwned();
            start->tournamentRandomSeed = seed;
            // The local RefPtr gives up its reference when the thread function ends, so the queued
            // notification has to hold one of its own until delivery.
            postFromServiceThread(nextpeer::TournamentNotification::TOURNAMENT_STARTED, start.get());
        }).join();
    }
};

} // namespace

TEST(TournamentService, CallbacksFromAnotherThreadAreDeliveredOnTheMainThreadWithTheirRecord) {
    int observer = 0;
    uint32_t seen = 0;
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(
        &observer,
        [&seen](engine::Ref* object) {
            seen = static_cast<nextpeer::TournamentStartData*>(object)->tournamentRandomSeed;
        },
        nextpeer::TournamentNotification::TOURNAMENT_STARTED);
    ThreadedService service;
    service.startFromAnotherThread(77u);
    // The thread was joined, so the post has already happened; a value still at 0 shows that
    // posting alone does not run the observer.
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(centre.drainPending(), 1u);
    EXPECT_EQ(seen, 77u);
    // The observer writes to a local variable and is registered under a local address, so it has
    // to be gone before the test returns.
    centre.removeAllObservers(&observer);
}
