// The game's leaderboard client against a real quillory-server on a loopback port.
#include "RemoteLeaderboards.h"
#include "DesktopNativeServices.h"
#include "ServerProcess.h"
#include "app/DesktopServiceSetup.h"
#include "app/GamesCatalog.h"
#include "app/NativeUtils.h"
#include "game/ModelTestSupport.h"
#include "ui/GamesListOverlay.h"

#include "engine/Director.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Entries = std::vector<std::pair<std::string, int64_t>>;

// Fixture that gives each test its own server process, since gtest builds a new object, and with
// it mServer, for each test. A query goes out in the background and its callback waits for the
// Director's main loop, which is why a test has to call deliver() before it looks at a result.
class RemoteLeaderboardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start without a Director from an earlier test, so that deliver() cannot run callbacks
        // left over from it.
        engine::Director::destroyInstance();
        // A fatal failure in SetUp makes gtest skip the test body, and the server's log goes into
        // the message.
        ASSERT_TRUE(mServer.running()) << mServer.log();
    }
    void TearDown() override { engine::Director::destroyInstance(); }

    std::string address() const { return "127.0.0.1:" + std::to_string(mServer.port()); }
    // This is the word database the server was started with, so a client that reads it has the
    // matching bank.
    std::string words() const { return mServer.directory() + "/words.db"; }
    // Runs the answers waiting for the main thread.
    static void deliver() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

    // The server's top of board as the client gets it.
    Entries topOf(RemoteLeaderboards& client, const std::string& board, bool& answered) {
        Entries got;
        // Cleared first, so that a callback that never runs reads as no answer.
        answered = false;
        // The callback holds references to locals of this method, so it has to run before the
        // return. The order below sees to that: waitUntilIdle() lets the request finish, then
        // deliver() runs the callback on this thread.
        client.query("Reader", board, [&](bool ok, const std::vector<RemoteLeaderboards::Entry>& top) {
            answered = ok;
            for (const auto& entry : top)
                got.emplace_back(entry.player, entry.score);
        });
        client.waitUntilIdle();
        deliver();
        return got;
    }

    ServerProcess mServer{{}, "leaderboards"};
};

// Each request is a connection of its own and a submission has no answer, so a query may reach the
// server before a submission made just before it: ask until the board has what was sent (a few
// seconds at most), then hold it to its order.
TEST_F(RemoteLeaderboardsTest, SubmittedScoresComeBackBestFirst) {
    RemoteLeaderboards client(address(), words());
    client.submit("Ann", "leaderboard_total_score", 4200);
    client.submit("Bo", "leaderboard_total_score", 5100);
    client.submit("Ann", "leaderboard_level", 3);
    const auto settled = [&](const std::string& board, size_t entries) {
        bool answered = false;
        Entries got;
        // The loop asks at least once and stops on the number of entries alone. If the deadline
        // passes first, the short list is returned and the caller's comparison fails, showing what
        // did arrive.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            got = topOf(client, board, answered);
        } while (got.size() < entries && std::chrono::steady_clock::now() < deadline);
        EXPECT_TRUE(answered) << board;
        return got;
    };
    // Bo's 5100 was sent after Ann's 4200 but must come first, so the order is by score and not by
    // arrival.
    EXPECT_EQ(settled("leaderboard_total_score", 2), (Entries{{"Bo", 5100}, {"Ann", 4200}}));
    EXPECT_EQ(settled("leaderboard_level", 1), (Entries{{"Ann", 3}}));
}

TEST_F(RemoteLeaderboardsTest, NoServerOrAWrongBankIsNoAnswerAndLogged) {
    ModelTestArea area;
    bool answered = true;
    RemoteLeaderboards nowhere("127.0.0.1:1", words());
    EXPECT_TRUE(topOf(nowhere, "leaderboard_level", answered).empty());
    // False covers both a callback that reports failure and one that never ran; the log count
    // below tells which failure it was.
    EXPECT_FALSE(answered);
    EXPECT_EQ(area.countLog("Leaderboard server: cannot connect"), 1);

    const std::string otherBank = mServer.directory() + "/other.db";
    // The tables are named as in the server's word database but hold other letters, so the two
    // banks do not match and the server refuses the client.
    runSql(otherBank,
           "CREATE TABLE LetterBank (BankLetters TEXT, TimesUsed INTEGER);"
           "CREATE TABLE WordCombos (BankLetters TEXT, RequiredWord TEXT, Word TEXT, Difficulty INTEGER);"
           "INSERT INTO LetterBank VALUES ('ZZZZZZZ', 0);");
    RemoteLeaderboards mismatched(address(), otherBank);
    EXPECT_TRUE(topOf(mismatched, "leaderboard_level", answered).empty());
    EXPECT_FALSE(answered);
    EXPECT_EQ(area.countLog("Leaderboard server: refused"), 1);
}

TEST_F(RemoteLeaderboardsTest, TheGamesServiceSubmitsAndListsTheServersTop) {
    ModelTestArea area;
    auto services = std::make_unique<DesktopNativeServices>();
    // The reference stays valid when the unique_ptr is moved into NativeBridge below, because only
    // ownership moves and not the object.
    DesktopGamesService& games = services->gamesService();
    DesktopServiceSetup::install(games);
    games.setRemote(std::make_unique<RemoteLeaderboards>(address(), words()));
    NativeBridge::setInstance(std::move(services));
    games.store().setProfileName("Zoe");
    NativeUtils::signIn();
    NativeUtils::submitScore(GamesCatalog::id(GamesCatalog::TOTAL_SCORE), 777);
    // The score has to be on its way before the list is opened, or the query could find an empty
    // board.
    games.remote()->waitUntilIdle();

    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    deliver();
    NativeUtils::showLeaderboard(GamesCatalog::id(GamesCatalog::TOTAL_SCORE));
    auto* overlay = dynamic_cast<GamesListOverlay*>(
        engine::Director::getInstance()->getRunningScene()->getChildByName(GamesListOverlay::NODE_NAME));
    ASSERT_NE(overlay, nullptr);
    const size_t server = overlay->getPageCount() - 2; // the two boards' server pages come last
    // Even if the reply is already in, the page keeps this text until deliver() runs the callback.
    EXPECT_EQ(overlay->getPage(server).emptyText, "Asking the server...");
    games.remote()->waitUntilIdle();
    deliver();
    ASSERT_EQ(overlay->getPage(server).rows.size(), 1u);
    EXPECT_EQ(overlay->getPage(server).rows[0].title, "1. Zoe");
    EXPECT_EQ(overlay->getPage(server).rows[0].value, "777");
    EXPECT_EQ(overlay->getPage(server).heading, "Total Score on the server");
    // Only the total score was submitted, so the other board answers with an empty list, which has
    // its own text.
    EXPECT_EQ(overlay->getPage(server + 1).emptyText, "No scores on the server yet");
    NativeBridge::setInstance(nullptr);
}

} // namespace
