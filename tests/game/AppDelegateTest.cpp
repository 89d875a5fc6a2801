/*
 * Launches AppDelegate headless and checks what start-up leaves in the settings, the search paths,
 * the stores and the log, then calls the background and foreground handlers directly. Launch tests
 * go through launch(), which turns a LaunchCase into LaunchOptions and runs the whole application
 * once. The tournament service, the Director and mSharedGameData outlive a single test, so they
 * are cleared at the start of a case or at the end of a test. Log checks read the area's log after
 * the run, either by counting lines or through positionsInOrder().
 */
#include "app/AppDelegate.h"
#include "BuildSettings.h"
#include "TournamentService.h"
#include "model/GameData.h"
#include "store/DatabaseHelper.h"

#include "ModelTestSupport.h"

#include "engine/Director.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A service that is always in a tournament and counts forfeits.
class RunningTournament : public nextpeer::TournamentService {
public:
    explicit RunningTournament(int& forfeits) : mForfeits(forfeits) {}
    bool isCurrentlyInTournament() override { return true; }
    void reportForfeitForCurrentTournament() override { ++mForfeits; }

private:
    // Refers to a counter in the test, because the service itself is handed over to setInstance().
    // The counter must outlive the installed service, so tests call setInstance(nullptr) before
    // they return.
    int& mForfeits;
};

// One display and what a launch must make of it. The scale is the frame size divided by the size
// of the chosen asset set: android at 720x1280 takes the ipad set, so 720/768 = 0.9375 and
// 1280/1024 = 1.25, while widescreen cases divide by 1080x1920.
struct LaunchCase {
    const char* platform;
    int width;
    int height;
    int phoneType;
    float scaleX;
    float scaleY;
    std::vector<std::string> order;
};

// Launches headless with an empty script, so the run ends right after start-up.
int launch(AppDelegate& app, const ModelTestArea& area, const LaunchCase& c) {
    const std::string script = area.writable() + "empty.script";
    // The temporary stream creates the file and closes it at once, so the script exists before
    // run() is given its path.
    std::ofstream(script).close();
    engine::LaunchOptions options;
    options.headless = true;
    options.frameWidth = c.width;
    options.frameHeight = c.height;
    options.platform = c.platform;
    options.writableDir = area.writable();
    options.scriptPath = script;
    // Without the variable, resourcesDir keeps the default from LaunchOptions.
    if (const char* resources = std::getenv("QUILLORY_RESOURCES")) {
        options.resourcesDir = resources;
    }
    return app.run(options);
}

} // namespace

TEST(AppDelegate, LaunchClassifiesTheDisplayAndPreparesEverything) {
    // Size alone does not decide the class: 768x1024 gives 8 with widescreen assets on desktop,
    // but 11 with ipad assets on ios.
    const LaunchCase cases[] = {
        {"android", 1080, 1920, 4, 1.0f, 1.0f, {"Assets", "Assets/widescreen", "widescreen"}},
        {"android", 720, 1280, 9, 0.9375f, 1.25f, {"Assets", "Assets/ipad", "ipad"}},
        {"desktop", 768, 1024, 8, 768 / 1080.f, 1024 / 1920.f, {"Assets", "Assets/widescreen", "widescreen"}},
        {"ios", 768, 1024, 11, 1.0f, 1.0f, {"ipad", "Assets/ipad"}},
        {"ios", 640, 1136, 10, 640 / 1080.f, 1136 / 1920.f, {"Assets/widescreen", "widescreen"}},
    };
    for (const LaunchCase& c : cases) {
        ModelTestArea area;
        // Drops a service left by an earlier case, so the isInitialized() check below speaks of
        // this launch.
        nextpeer::TournamentService::setInstance(nullptr);
        // Taken before the launch, because FileUtils is shared and the check below is that a
        // launch adds exactly one path to what was there.
        const std::vector<std::string> searchPaths = engine::FileUtils::getInstance().getSearchPaths();
        AppDelegate app;
        const std::string where =
            std::string(c.platform) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_EQ(launch(app, area, c), 0) << where;
        EXPECT_EQ(app.getPhoneType(), c.phoneType) << where;
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        EXPECT_FLOAT_EQ(settings.getFloatForKey("scaleX"), c.scaleX) << where;
        EXPECT_FLOAT_EQ(settings.getFloatForKey("scaleY"), c.scaleY) << where;
        // The font scale divides by 1024 whichever asset set was chosen: a height of 1920 gives
        // 1.875.
        EXPECT_FLOAT_EQ(settings.getFloatForKey("fontScaleX"), c.height / 1024.0f) << where;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        EXPECT_EQ(files.getSearchResolutionsOrder(), c.order) << where;
        const bool ios = std::string(c.platform) == "ios";
        const std::vector<std::string> paths = files.getSearchPaths();
        ASSERT_EQ(paths.size(), searchPaths.size() + 1) << where;
        // The added path goes to the front on ios and to the back elsewhere, which decides whether
        // it is searched before or after the existing ones.
        EXPECT_EQ(ios ? paths.front() : paths.back(), ios ? "Assets" : "Scenes") << where;
        // Gives 5 for the 768-wide ios case and 4 for the other; both numbers place the stores
        // under ../Library.
        const int platform = ios ? 4 + (c.width == 768) : 0;
        EXPECT_TRUE(std::filesystem::exists(DatabaseHelper::getDBPath(DatabaseHelper::RESUME_DB, platform)))
            << where;
        // One line for the word store and one for the resume store.
        EXPECT_EQ(area.countLog("Create DB if missing ("), 2) << where;
        nextpeer::TournamentService& tournament = nextpeer::TournamentService::getInstance();
        EXPECT_TRUE(tournament.isInitialized());
        EXPECT_FALSE(tournament.isRankingDisplayEnabled());
        // The tournament key must not leak into the log, whatever a launch writes there.
        for (const std::string& line : area.log()) {
            ASSERT_EQ(line.find(BuildSettings::TOURNAMENT_KEY), std::string::npos) << line;
        }
        // The ios stores lie beside the writable directory, not inside it, so they are removed
        // separately.
        if (ios) {
            std::filesystem::remove_all(area.writable() + "../Library");
        }
    }
}

TEST(AppDelegate, BackgroundPausesAndForfeitsOnlyDuringAVersusTournament) {
    ModelTestArea area;
    int forfeits = 0;
    AppDelegate app;
    engine::LaunchOptions phone;
    phone.platform = "android";
    // The handlers are called without run(), so the platform they depend on has to be supplied
    // here.
    app.setLaunchOptions(phone);
    engine::Director* director = engine::Director::getInstance();

    mSharedGameData.setMode(GameData::VERSUS_MODE); // outside a tournament: only paused
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(director->isEnding());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());

    // From here a tournament is running, so the game mode alone decides whether going to the
    // background costs a forfeit.
    nextpeer::TournamentService::setInstance(std::make_unique<RunningTournament>(forfeits));
    mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
    app.applicationDidEnterBackground();
    EXPECT_EQ(forfeits, 0);
    EXPECT_FALSE(director->isEnding());

    mSharedGameData.setMode(GameData::VERSUS_MODE);
    app.applicationDidEnterBackground();
    EXPECT_EQ(forfeits, 1);
    EXPECT_TRUE(director->isEnding());

    // Destroys the service while forfeits still exists. Resetting the game data and the Director
    // then keeps versus mode and the ending state out of later tests.
    nextpeer::TournamentService::setInstance(nullptr);
    mSharedGameData = GameData();
    engine::Director::destroyInstance();
}

TEST(AppDelegate, AMinimisedDesktopWindowKeepsAVersusGameGoing) {
    ModelTestArea area;
    int forfeits = 0;
    AppDelegate app;
    engine::LaunchOptions desktop;
    desktop.platform = "desktop";
    app.setLaunchOptions(desktop);
    engine::Director* director = engine::Director::getInstance();
    nextpeer::TournamentService::setInstance(std::make_unique<RunningTournament>(forfeits));
    mSharedGameData.setMode(GameData::VERSUS_MODE);
    // The same tournament and mode that forfeit on android must neither forfeit, end nor pause
    // here; only the platform differs.
    app.applicationDidEnterBackground();
    EXPECT_EQ(forfeits, 0);
    EXPECT_FALSE(director->isEnding());
    EXPECT_TRUE(director->isAnimating()) << "the round's clock and the opponent's news run on";

    mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating()) << "a solo game still waits";
    nextpeer::TournamentService::setInstance(nullptr);
    mSharedGameData = GameData();
    engine::Director::destroyInstance();
}

namespace {

// Where each expected line first appears after the previous one; -1 when it is missing.
std::vector<int> positionsInOrder(const std::vector<std::string>& log,
                                  const std::vector<std::string>& lines) {
    std::vector<int> positions;
    size_t from = 0;
    for (const std::string& wanted : lines) {
        // A missing line leaves from where it was, so later lines are still looked for. With the
        // log {a, b}, the lines {a, x, b} give 0, -1, 1.
        int found = -1;
        for (size_t i = from; i < log.size(); ++i) {
            if (log[i].find(wanted) != std::string::npos) {
                found = static_cast<int>(i);
                // Starting after the match means one log entry cannot satisfy two expected lines,
                // so the second "Create DB if missing (" must be a separate entry.
                from = i + 1;
                break;
            }
        }
        positions.push_back(found);
    }
    return positions;
}

} // namespace

TEST(AppDelegate, LaunchStepsRunInTheirOrder) {
    // Only the platform and frame size of each LaunchCase are used here; the remaining fields are
    // fillers.
    const struct {
        LaunchCase launch;
        std::vector<std::string> lines;
    } cases[] = {
        {{"android", 1080, 1920, 4, 1, 1, {}},
         {"*************Frame width =1080.000000 height = 1920.000000", "Widescreen display detected!!",
          "*********Font scaleX = 1.875000", "\r\nwidth=1080.000000, height=1920.000000",
          "Create DB if missing (" + std::string("WRITABLE") + "Quillory4.mp3)", "Create DB if missing (",
          "ANDROID 1080p", "Tournament service initialised"}},
        {{"ios", 1536, 2048, 2, 1, 1, {}},
         {"*************Frame width =1536.000000 height = 2048.000000", "4x3 display detected",
          "*********Font scaleX = 2.000000", "retina", "Create DB if missing (", "Library/Quillory4.s3db)",
          "Create DB if missing (", "Library/resume.s3db)", "Tournament service initialised"}},
    };
    for (const auto& c : cases) {
        ModelTestArea area;
        nextpeer::TournamentService::setInstance(nullptr);
        std::vector<std::string> lines = c.lines;
        for (std::string& line : lines) {
            // The table is written before any area exists, so the 8 letters of the marker are
            // swapped for the real directory here.
            const size_t at = line.find("WRITABLE");
            if (at != std::string::npos) {
                line.replace(at, 8, area.writable());
            }
        }
        AppDelegate app;
        ASSERT_EQ(launch(app, area, c.launch), 0) << c.launch.platform;
        const std::vector<int> positions = positionsInOrder(area.log(), lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_GE(positions[i], 0) << c.launch.platform << ": " << lines[i];
        }
        // The width line is logged once off ios and not at all on ios.
        EXPECT_EQ(area.countLog("\r\nwidth="), std::string(c.launch.platform) == "ios" ? 0 : 1);
        if (std::string(c.launch.platform) == "ios") {
            std::filesystem::remove_all(area.writable() + "../Library");
        }
    }
    nextpeer::TournamentService::setInstance(nullptr);
}
