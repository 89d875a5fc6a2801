/*
 * Checks the state behind versus play: who is in a tournament, what an opponent last scored and
 * which avatar a player is given. A fake service stands in for the tournament service, and most
 * events go in as posted notifications. Expectations follow straight after each post, so the tests
 * count on delivery finishing before postNotification returns. A state has to be listening before
 * a packet is posted, and a running tournament is a second condition for the score in it to count.
 */
#include "TournamentP2PData.h"
#include "TournamentStartData.h"
#include "versus/CurrentPlayerGameProfile.h"
#include "versus/GamePlayerProfileFactory.h"
#include "versus/MultiplayerGameState.h"
#include "versus/NextpeerDelegate.h"
#include "versus/OpponentScoreUpdate.h"

#include "ModelTestSupport.h"
#include "support/FakeTournamentService.h"

#include "engine/NotificationCenter.h"

#include <gtest/gtest.h>

namespace Notification = nextpeer::TournamentNotification;

namespace {

class VersusStateTest : public ::testing::Test {
protected:
    void SetUp() override { mService = &FakeTournamentService::install(); }
    void TearDown() override {
        FakeTournamentService::uninstall();
        // The pool is a singleton that outlives the fixture, so it is emptied here to keep one
        // test's objects out of the next.
        engine::AutoreleasePool::getInstance().clear();
    }

    engine::RefPtr<nextpeer::TournamentStartData>
    startRecord(std::vector<nextpeer::TournamentPlayer> players) {
        engine::RefPtr<nextpeer::TournamentStartData> record = nextpeer::TournamentStartData::create();
        record->tournamentTimeSeconds = 120;
        record->players = std::move(players);
        // Counted from the record, because the parameter has been moved from by now and its size
        // can no longer be relied on.
        record->numberOfPlayers = static_cast<int>(record->players.size());
        return record;
    }

    // A score packet as the service delivers it, on the main thread.
    void deliverScore(const std::string& senderId, int score) {
        engine::RefPtr<nextpeer::TournamentP2PData> packet = nextpeer::TournamentP2PData::create();
        packet->playerId = senderId;
        // The score travels as bytes, so the receiver has to decode it and the tests cover the
        // packet format as well as the routing.
        packet->message = OpponentScoreUpdate::createWithHero(score)->toByteVector();
        engine::NotificationCenter::getInstance().postNotification(Notification::INCOMING_DATA_PACKET,
                                                                   packet);
    }

    ModelTestArea mArea;
    FakeTournamentService* mService = nullptr;
};

} // namespace

TEST_F(VersusStateTest, AStartRecordFillsTheStateAndADuplicateIdKeepsOneEntry) {
    NextpeerDelegate listener;
    listener.registerForEvents();
    auto record =
        startRecord({{"Ann", "id-1", "", false}, {"Bob", "id-2", "", true}, {"Bea", "id-2", "", false}});
    engine::NotificationCenter::getInstance().postNotification(Notification::TOURNAMENT_STARTED, record);

    // This reference is read again after the second start, so the delegate has to empty and refill
    // one state object rather than put a new one in its place.
    MultiplayerGameState& state = listener.getGameState();
    EXPECT_EQ(state.getPlayerCount(), 2u);
    ASSERT_NE(state.getPlayer("id-2"), nullptr);
    EXPECT_EQ(state.getPlayer("id-2")->getPlayerName(), "Bea") << "the later entry replaces the earlier";
    EXPECT_FALSE(state.getPlayer("id-2")->isBot());
    EXPECT_EQ(state.getAllOpponents().size(), 2u);

    // A new tournament starts from an empty state.
    listener.nextpeerDidStartTournament(*startRecord({{"Cy", "id-3", "", false}}));
    EXPECT_EQ(state.getPlayerCount(), 1u);
    EXPECT_EQ(state.getPlayer("id-1"), nullptr);

    listener.unhookEvents();
    // Ann and the two entries for id-2 would bring the count back to 2 if the listener still heard
    // this.
    engine::NotificationCenter::getInstance().postNotification(Notification::TOURNAMENT_STARTED, record);
    EXPECT_EQ(state.getPlayerCount(), 1u) << "unhooked, the listener hears nothing";
}

TEST_F(VersusStateTest, ScoresReachTheSendersOpponentOnlyDuringATournament) {
    engine::RefPtr<MultiplayerGameState> state = MultiplayerGameState::create();
    state->addOpponent(PlayerData::create("id-2", "Bob", false));
    state->listenForIncomingPackets();

    deliverScore("id-2", 75);
    EXPECT_EQ(state->getOpponent("id-2")->getLastKnownScore(), 0) << "no tournament running";

    mService->inTournament = true;
    deliverScore("id-2", 75);
    EXPECT_EQ(state->getOpponent("id-2")->getLastKnownScore(), 75);
    // Clearing first leaves the stranger's packet as the one source of the log line counted below.
    mArea.clearLog();
    deliverScore("stranger", 900);
    EXPECT_EQ(state->getOpponent("id-2")->getLastKnownScore(), 75);
    EXPECT_EQ(mArea.countLog("not in the tournament"), 1);

    state->reset();
    EXPECT_TRUE(state->getAllOpponents().empty());
    // The opponent is put back and the tournament is still running, so a score of 0 can only mean
    // that packets no longer reach the state.
    state->addOpponent(PlayerData::create("id-2", "Bob", false));
    deliverScore("id-2", 200);
    EXPECT_EQ(state->getOpponent("id-2")->getLastKnownScore(), 0) << "reset stops the listening";

    state->reportCurrentScore(1250);
    EXPECT_EQ(mService->reportedScores, std::vector<uint32_t>{1250});
}

TEST_F(VersusStateTest, FiveAvatarsByTypeAndNoneForAnother) {
    struct Row {
        const char* asset;
        const char* hud;
        const char* front;
        const char* jump;
        const char* hurt;
    };
    // The row index is the profile type, while the digit in the file names runs 2, 3, 1, 4, 5:
    // type 0 is Blue with p2, type 2 is Greeny with p1.
    const Row rows[] = {
        {"Blue", "hud_p2Alt.png", "p2_front.png", "p2_jump.png", "p2_hurt.png"},
        {"Pinky", "hud_p3Alt.png", "p3_front.png", "p3_jump.png", "p3_hurt.png"},
        {"Greeny", "hud_p1Alt.png", "p1_front.png", "p1_jump.png", "p1_hurt.png"},
        {"Dr. Beige", "hud_p4Alt.png", "p4_front.png", "p4_jump.png", "p4_hurt.png"},
        {"YOLO", "hud_p5Alt.png", "p5_front.png", "p5_jump.png", "p5_hurt.png"},
    };
    const auto all = GamePlayerProfileFactory::allGamePlayerProfiles();
    // Fatal on a mismatch, since the loop below indexes the list up to 4.
    ASSERT_EQ(all.size(), 5u);
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        const GamePlayerProfile& profile = *all[type];
        EXPECT_EQ(profile.profileType(), type);
        EXPECT_EQ(profile.assetName(), rows[type].asset);
        EXPECT_EQ(profile.spriteHUDName(), rows[type].hud);
        EXPECT_EQ(profile.spriteFrontName(), rows[type].front);
        EXPECT_EQ(profile.spriteJumpName(), rows[type].jump);
        EXPECT_EQ(profile.spriteHurtName(), rows[type].hurt);
    }
    EXPECT_EQ(GamePlayerProfileFactory::createProfileByTypeOrNull(5), nullptr);
    EXPECT_EQ(GamePlayerProfileFactory::createProfileByTypeOrNull(-1), nullptr);

    PlayerData* player = PlayerData::create("id-9", "Dee", false);
    player->setProfileType(BEIGE_PLAYER_PROFILE);
    EXPECT_EQ(Opponent::create(player)->getProfile()->assetName(), "Dr. Beige");
}

TEST_F(VersusStateTest, ThePlayersAvatarIsDrawnOnceAndKept) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    ASSERT_FALSE(settings.hasKey(CurrentPlayerGameProfile::SETTINGS_KEY));
    const GamePlayerProfileType first = CurrentPlayerGameProfile::getCurrentUserProfile();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 5);
    // The fallback of -1 matches no avatar, so this also fails if the first read drew a type
    // without storing it.
    EXPECT_EQ(settings.getIntegerForKey(CurrentPlayerGameProfile::SETTINGS_KEY, -1), first);
    EXPECT_FALSE(settings.hasUnflushedChanges());
    // With five avatars to draw from, a fresh draw on each call would almost surely differ from
    // the first at least once in twenty.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(CurrentPlayerGameProfile::getCurrentUserProfile(), first);
    }

    CurrentPlayerGameProfile::setCurrentUserProfile(YELLOW_PLAYER_PROFILE);
    EXPECT_EQ(CurrentPlayerGameProfile::getCurrentUserProfile(), YELLOW_PLAYER_PROFILE);

    // A stored number that names no avatar is replaced by one that does.
    settings.setIntegerForKey(CurrentPlayerGameProfile::SETTINGS_KEY, 7);
    const GamePlayerProfileType redrawn = CurrentPlayerGameProfile::getCurrentUserProfile();
    EXPECT_LT(redrawn, 5);
    EXPECT_EQ(settings.getIntegerForKey(CurrentPlayerGameProfile::SETTINGS_KEY, -1), redrawn);
}
