/*
 * Checks achievements, scores and the player profile, which are kept on the device in an SQLite
 * file. The first tests use the store alone on files in the temporary folder. The others go
 * through NativeUtils to the desktop service and look at the results as toasts, list overlays and
 * rows read straight from the database. The fixture can swap in a new service over the same files,
 * which separates what is stored from what was only in memory. Achievements need a signed-in
 * player, while scores are recorded either way.
 */
#include "MenuTestSupport.h"
#include "game/ModelTestSupport.h"
#include "support/KeyPress.h"

#include "DesktopNativeServices.h"
#include "GamesServiceStore.h"
#include "app/DesktopServiceSetup.h"
#include "app/GamesCatalog.h"
#include "app/NativeUtils.h"
#include "menus/TrophyScene.h"
#include "ui/AchievementToast.h"
#include "ui/GamesListOverlay.h"
#include "ui/ProfileNameOverlay.h"

#include "engine/Button.h"
#include "engine/Label.h"

#include <set>

#include <unistd.h>

using namespace engine;
using menutest::MenuScreenTest;

namespace {

class GamesServiceTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        // The first service is built the same way as a later one, so every test starts as if the
        // program had just been launched.
        restart();
    }
    // A new platform side and settings store over the same writable area, as after a restart.
    void restart() {
        // Drops the settings held in memory, so the next use has to build them again.
        UserDefault::destroyInstance();
        auto services = std::make_unique<DesktopNativeServices>();
        // A constant clock keeps stored times the same whenever the tests run.
        services->gamesService().setClock([] { return int64_t{1767225600}; });
        // Must come before the move below, which leaves services null. The object itself stays at
        // its address when ownership passes on.
        DesktopServiceSetup::install(services->gamesService());
        NativeBridge::setInstance(std::move(services));
    }
    // The file the service writes, so tests can query or alter it with SQL behind the service's
    // back.
    std::string storePath() const { return (mDir / "writable" / GamesServiceStore::FILE_NAME).string(); }
    void key(KeyCode code) {
        // A press is followed by one frame, so its effect can be checked as soon as this returns.
        testsupport::pressKey(code);
        step(1);
    }
    void type(const std::string& letters) {
        testsupport::typeKeys(letters);
        step(1);
    }
    // Works only while no profile is stored, since a known one signs in without the chooser. A
    // failed assertion here leaves this helper, not the test that called it.
    void signInAs(const std::string& name) {
        show(TrophyScene::scene());
        tap(TrophyScene::sharedInstance->getSignButton());
        auto* chooser = find<ProfileNameOverlay>(ProfileNameOverlay::NODE_NAME);
        ASSERT_NE(chooser, nullptr) << "the first sign-in asks for a name";
        // The length is read once, before the suggested name starts to shrink, giving one
        // backspace for each character counted.
        for (size_t i = chooser->getPlayerName().size(); i > 0; --i)
            key(KeyCode::KEY_BACKSPACE);
        type(name);
        key(KeyCode::KEY_ENTER);
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        // Looks only at direct children of the running scene, and the cast passes over those that
        // are not toasts.
        for (Node* child : running()->getChildren()) {
            if (auto* toast = dynamic_cast<AchievementToast*>(child))
                texts.push_back(toast->getText());
        }
        return texts;
    }
    // Title and value of every row on the overlay's shown page.
    std::vector<std::pair<std::string, bool>> shownRows() const {
        // The flag is true when the title's red channel is 160, which callers read as greyed out,
        // meaning still locked.
        std::vector<std::pair<std::string, bool>> rows;
        Node* list = running()->findNodeByName("overlayRows");
        // Without an open overlay there is no list, and the result is simply empty.
        for (Node* row : list ? list->getChildren() : std::vector<Node*>{}) {
            if (auto* title = dynamic_cast<Label*>(row->getChildByName("rowTitle")))
                rows.emplace_back(title->getString(), title->getTextColor().r == 160);
        }
        return rows;
    }
};

TEST(GamesServiceStore, AchievementsUnlockOnceAndScoresKeepTheBestTwentyAcrossReopening) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillory-games-store";
    // Clears what an interrupted earlier run may have left, since old rows would change the
    // results.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / GamesServiceStore::FILE_NAME).string();
    {
        // The inner block closes this store, so the checks after it read what reached the file.
        GamesServiceStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_TRUE(store.unlock("a", 100));
        EXPECT_FALSE(store.unlock("a", 200)) << "once";
        // Steps add up towards the goal of 5: 2 is not enough, 2 + 3 reaches it and returns true,
        // and one more neither unlocks again nor raises the stored count.
        EXPECT_FALSE(store.increment("b", 2, 5, 300));
        EXPECT_TRUE(store.increment("b", 3, 5, 400));
        EXPECT_FALSE(store.increment("b", 1, 5, 500));
        // As 7 and 25 share no factor, the 25 rounds give each score from 0 to 240 in tens exactly
        // once, in mixed order: 0, 70, 140, 210, 30 and so on.
        for (int i = 0; i < 25; ++i)
            store.submitScore("board", "Ann", (i * 7) % 25 * 10, 1000 + i);
        store.submitScore("board", "Bob", 240, 5000); // ties the best: the earlier stays first
        store.submitScore("other", "Ann", 1, 1);
        store.setProfileName("Ann");
    }
    GamesServiceStore store;
    ASSERT_TRUE(store.open(path));
    // The refused second unlock must not have replaced the first time with 200.
    EXPECT_EQ(store.achievement("a")->unlockedAt, 100);
    EXPECT_EQ(store.achievement("b")->steps, 5);
    EXPECT_EQ(store.achievement("b")->unlockedAt, 400);
    EXPECT_FALSE(store.achievement("c").has_value());
    const auto top = store.topScores("board");
    ASSERT_EQ(top.size(), size_t(GamesServiceStore::SCORES_KEPT));
    EXPECT_EQ(top[0].score, 240);
    EXPECT_EQ(top[0].player, "Ann");
    EXPECT_EQ(top[1].player, "Bob");
    for (size_t i = 1; i < top.size(); ++i)
        EXPECT_GE(top[i - 1].score, top[i].score);
    // Two scores of 240 and the eighteen from 230 down to 60 make twenty; 50 and below are
    // dropped.
    EXPECT_EQ(top.back().score, 60);
    EXPECT_EQ(store.topScores("other").size(), 1u);
    EXPECT_EQ(store.profileName(), "Ann");
    std::filesystem::remove_all(dir);
}

TEST(GamesServiceStore, ADamagedFileIsSetAsideAndStartedAnew) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillory-games-damaged";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / GamesServiceStore::FILE_NAME).string();
    // Filler that is not an SQLite database. The temporary stream closes at the end of this
    // statement, so the bytes are on file before the store opens it.
    std::ofstream(path) << std::string(4096, 'x');
    GamesServiceStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    // The replacement must be usable, not merely present.
    EXPECT_TRUE(store.unlock("a", 1));
    std::filesystem::remove_all(dir);
}

// A file that cannot be opened now is trouble, not damage: it stays where it is and is used later.
// (A lock held by another program takes the store's two-second wait; as root a permission cannot
// keep the file out; a folder in its place fails the open the same way, at once.)
TEST(GamesServiceStore, AFileThatCannotBeOpenedNowIsLeftAsItIsAndUsedOnceItCan) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quillory-games-unavailable-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / GamesServiceStore::FILE_NAME).string();
    // Makes a folder where the file should be, so the open fails.
    std::filesystem::create_directories(path);
    // A file inside shows whether the failed open moved or emptied the folder.
    std::ofstream(path + "/kept") << "the player's";
    GamesServiceStore store;
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_TRUE(std::filesystem::exists(path + "/kept"));
    std::filesystem::remove_all(path);
    // The same store object is used again: a failed open must not keep it from a later one.
    ASSERT_TRUE(store.open(path)) << "the next open uses it";
    EXPECT_TRUE(store.unlock("a", 1));
    std::filesystem::remove_all(dir);
}

TEST_F(GamesServiceTest, SignedOutNoAchievementIsRecordedButTheDeviceKeepsTheScores) {
    show(TrophyScene::scene());
    NativeUtils::unlockAchievement(GamesCatalog::id(GamesCatalog::LOOK_IT_UP));
    NativeUtils::submitScore(GamesCatalog::id(GamesCatalog::TOTAL_SCORE), 500);
    step(1);
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(querySql(storePath(), "SELECT * FROM Achievements").empty());
    // With nobody signed in, the score goes under the default player name.
    EXPECT_EQ(firstRow(storePath(), "SELECT player, score FROM Scores"),
              (std::vector<std::string>{DesktopGamesService::defaultPlayerName(), "500"}));
    tap(TrophyScene::sharedInstance->getLeaderboardsButton());
    EXPECT_EQ(dynamic_cast<Label*>(find<Node>("overlayRow1")->getChildByName("rowValue"))->getString(),
              "500");
}

TEST_F(GamesServiceTest, AnUnlockTheStoreRefusesIsKeptAndStoredWithTheNextUse) {
    signInAs("ann");
    // Makes each insert into this table fail while other tables still work. The trigger is part of
    // the database file, so it also binds the service's own connection.
    runSql(storePath(),
           "CREATE TRIGGER full BEFORE INSERT ON Achievements BEGIN SELECT RAISE(ABORT, 'full'); END");
    NativeUtils::unlockAchievement(GamesCatalog::id(GamesCatalog::LOOK_IT_UP));
    // No toast may announce an unlock that has not been stored.
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(logContains("not stored now; kept to try again"));
    NativeUtils::incrementAchievement(GamesCatalog::id(GamesCatalog::HINT_USED), 1); // refused too
    runSql(storePath(), "DROP TRIGGER full");
    // A score goes to another table, yet using the store again also retries both waiting
    // achievements, hence two toasts.
    NativeUtils::submitScore(GamesCatalog::id(GamesCatalog::TOTAL_SCORE), 10); // the next use retries
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_EQ(firstCell(storePath(), "SELECT count(*) FROM Achievements WHERE unlockedAt IS NOT NULL"), "2");
}

TEST_F(GamesServiceTest, FirstSignInChoosesANameAndTheBackKeyCancelsIt) {
    show(TrophyScene::scene());
    tap(TrophyScene::sharedInstance->getSignButton());
    auto* chooser = find<ProfileNameOverlay>(ProfileNameOverlay::NODE_NAME);
    ASSERT_NE(chooser, nullptr);
    // The chooser opens with a suggested name, which signInAs has to erase before typing.
    EXPECT_EQ(chooser->getPlayerName(), DesktopGamesService::defaultPlayerName());
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(find<ProfileNameOverlay>(ProfileNameOverlay::NODE_NAME), nullptr);
    EXPECT_FALSE(NativeUtils::isSignedIn());
    // Cancelling is remembered separately from merely being signed out, and a later successful
    // sign-in clears it.
    EXPECT_TRUE(NativeUtils::isSignInCancelled());
    EXPECT_EQ(screenClass(), "TrophyScene") << "the back key went to the chooser only";

    // Cancelling stored no profile, so the chooser appears again. The name is typed in small
    // letters and stored as "Ann Lee".
    signInAs("ann lee");
    EXPECT_TRUE(NativeUtils::isSignedIn());
    EXPECT_FALSE(NativeUtils::isSignInCancelled());
    EXPECT_EQ(querySql(storePath(), "SELECT name FROM Profile"),
              (std::vector<std::vector<std::string>>{{"Ann Lee"}}));
    // Signing out keeps the profile, so the next sign-in needs no name.
    NativeUtils::signOut();
    NativeUtils::signIn();
    EXPECT_TRUE(NativeUtils::isSignedIn()) << "a known profile signs in at once";
    EXPECT_EQ(find<ProfileNameOverlay>(ProfileNameOverlay::NODE_NAME), nullptr);
}

TEST_F(GamesServiceTest, UnlocksShowAToastOnceAndAreListedAfterARestart) {
    signInAs("ann");
    const std::string lookUp = GamesCatalog::id(GamesCatalog::LOOK_IT_UP);
    NativeUtils::unlockAchievement(lookUp);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Achievement unlocked: Look It Up"});
    NativeUtils::unlockAchievement(lookUp);
    NativeUtils::unlockAchievement("achievement_nobody_configured");
    // This achievement needs a single step, so it unlocks at once and brings the second toast.
    NativeUtils::incrementAchievement(GamesCatalog::id(GamesCatalog::HINT_USED), 1);
    EXPECT_EQ(toasts().size(), 2u) << "no second toast for an unlocked one, none for an unknown id";
    EXPECT_TRUE(logContains("no achievement \"achievement_nobody_configured\""));
    stepSeconds(AchievementToast::SHOWN_SECONDS + 1.0f);
    EXPECT_TRUE(toasts().empty()) << "toasts go by themselves";
    NativeUtils::submitScore(GamesCatalog::id(GamesCatalog::TOTAL_SCORE), 4200);
    NativeUtils::submitScore(GamesCatalog::id(GamesCatalog::LEVEL_REACHED), 3);

    // From here the lists can only be filled from the file. The test does not sign in again, yet
    // the footer still names Ann.
    restart();
    show(TrophyScene::scene());
    tap(TrophyScene::sharedInstance->getAchievementsButton());
    auto* overlay = find<GamesListOverlay>(GamesListOverlay::NODE_NAME);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(find<Label>("overlayHeading")->getString(), "2 of 22 unlocked, 10 points   1/3");
    std::set<std::string> unlocked;
    std::set<std::string> titles;
    // Reads a page before turning it. Both sets ignore repeats, so the tap after the last page
    // does no harm to the result.
    for (size_t page = 0; page < overlay->getPageCount(); ++page) {
        for (const auto& [title, greyed] : shownRows()) {
            titles.insert(title);
            if (!greyed)
                unlocked.insert(title);
        }
        tap(find<Node>("overlayNext"));
    }
    EXPECT_EQ(titles.size(), GamesCatalog::ACHIEVEMENTS.size()) << "the arrows turn every page";
    EXPECT_EQ(unlocked, (std::set<std::string>{"Look It Up", "Raise Your Hand"}));
    EXPECT_EQ(find<Label>("overlayFooter")->getString(), "Player: Ann");
    backKey();
    EXPECT_EQ(find<GamesListOverlay>(GamesListOverlay::NODE_NAME), nullptr);
    EXPECT_EQ(screenClass(), "TrophyScene");

    tap(TrophyScene::sharedInstance->getLeaderboardsButton());
    // Two scores were submitted, but each board has its own page, so only the total score is
    // listed here.
    EXPECT_EQ(shownRows(), (std::vector<std::pair<std::string, bool>>{{"1. Ann", false}}));
    EXPECT_EQ(dynamic_cast<Label*>(find<Node>("overlayRow1")->getChildByName("rowValue"))->getString(),
              "4200");
    tap(find<Node>("overlayClose"));
    EXPECT_EQ(find<GamesListOverlay>(GamesListOverlay::NODE_NAME), nullptr);
}

TEST_F(GamesServiceTest, OneLeaderboardOpensOnItsOwnPage) {
    signInAs("ann");
    // Opens the overlay directly on the second of two boards; no score was submitted to it, so the
    // page shows its empty text.
    NativeUtils::showLeaderboard(GamesCatalog::id(GamesCatalog::LEVEL_REACHED));
    step(1);
    EXPECT_EQ(find<Label>("overlayHeading")->getString(), "Level Reached   2/2");
    EXPECT_EQ(find<Label>("overlayEmpty")->getString(), "No scores yet: play a game!");
}

TEST_F(GamesServiceTest, AdvertsAreAcceptedAndLoggedOncePerKind) {
    for (int i = 0; i < 3; ++i) {
        NativeUtils::showAd();
        NativeUtils::hideAd();
        NativeUtils::showInterstitialAd();
        NativeUtils::hideInterstitialAd();
    }
    int banner = 0;
    int interstitial = 0;
    for (const std::string& line : mLog) {
        // The comparison adds 1 for a matching line and 0 otherwise. Three rounds of calls must
        // leave one line for each kind of advert.
        banner += line.find("banner ads are accepted") != std::string::npos;
        interstitial += line.find("interstitial ads are accepted") != std::string::npos;
    }
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(interstitial, 1);
}

} // namespace
