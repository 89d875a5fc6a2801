#include "AppDelegate.h"
#include "BuildSettings.h"
#include "DatabaseHelper.h"
#include "GameData.h"
#include "TournamentService.h"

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
    int& mForfeits;
};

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
    std::ofstream(script).close();
    engine::LaunchOptions options;
    options.headless = true;
    options.frameWidth = c.width;
    options.frameHeight = c.height;
    options.platform = c.platform;
    options.writableDir = area.writable();
    options.scriptPath = script;
    if (const char* resources = std::getenv("QUILLORY_RESOURCES")) {
        options.resourcesDir = resources;
    }
    return app.run(options);
}

} // namespace

TEST(AppDelegate, LaunchClassifiesTheDisplayAndPreparesEverything) {
    const LaunchCase cases[] = {
        {"android", 1080, 1920, 4, 1.0f, 1.0f, {"Assets", "Assets/widescreen", "widescreen"}},
        {"android", 720, 1280, 9, 0.9375f, 1.25f, {"Assets", "Assets/ipad", "ipad"}},
        {"desktop", 768, 1024, 8, 768 / 1080.f, 1024 / 1920.f, {"Assets", "Assets/widescreen", "widescreen"}},
        {"ios", 768, 1024, 11, 1.0f, 1.0f, {"ipad", "Assets/ipad"}},
        {"ios", 640, 1136, 10, 640 / 1080.f, 1136 / 1920.f, {"Assets/widescreen", "widescreen"}},
    };
    for (const LaunchCase& c : cases) {
        ModelTestArea area;
        nextpeer::TournamentService::setInstance(nullptr);
        const std::vector<std::string> searchPaths = engine::FileUtils::getInstance().getSearchPaths();
        AppDelegate app;
        const std::string where =
            std::string(c.platform) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_EQ(launch(app, area, c), 0) << where;
        EXPECT_EQ(app.getPhoneType(), c.phoneType) << where;
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        EXPECT_FLOAT_EQ(settings.getFloatForKey("scaleX"), c.scaleX) << where;
        EXPECT_FLOAT_EQ(settings.getFloatForKey("scaleY"), c.scaleY) << where;
        EXPECT_FLOAT_EQ(settings.getFloatForKey("fontScaleX"), c.height / 1024.0f) << where;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        EXPECT_EQ(files.getSearchResolutionsOrder(), c.order) << where;
        const bool ios = std::string(c.platform) == "ios";
        const std::vector<std::string> paths = files.getSearchPaths();
        ASSERT_EQ(paths.size(), searchPaths.size() + 1) << where;
        EXPECT_EQ(ios ? paths.front() : paths.back(), ios ? "Assets" : "Scenes") << where;
        const int platform = ios ? 4 + (c.width == 768) : 0;
        EXPECT_TRUE(std::filesystem::exists(DatabaseHelper::getDBPath(DatabaseHelper::RESUME_DB, platform)))
            << where;
        EXPECT_EQ(area.countLog("Create DB if missing ("), 2) << where;
        nextpeer::TournamentService& tournament = nextpeer::TournamentService::getInstance();
        EXPECT_TRUE(tournament.isInitialized());
        EXPECT_FALSE(tournament.isRankingDisplayEnabled());
        for (const std::string& line : area.log()) {
            ASSERT_EQ(line.find(BuildSettings::TOURNAMENT_KEY), std::string::npos) << line;
        }
        if (ios) {
            std::filesystem::remove_all(area.writable() + "../Library");
        }
    }
}

TEST(AppDelegate, BackgroundPausesAndForfeitsOnlyDuringAVersusTournament) {
    ModelTestArea area;
    int forfeits = 0;
    AppDelegate app;
    engine::Director* director = engine::Director::getInstance();

    mSharedGameData.setMode(GameData::VERSUS_MODE); // outside a tournament: only paused
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(director->isEnding());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());

    nextpeer::TournamentService::setInstance(std::make_unique<RunningTournament>(forfeits));
    mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
    app.applicationDidEnterBackground();
    EXPECT_EQ(forfeits, 0);
    EXPECT_FALSE(director->isEnding());

    mSharedGameData.setMode(GameData::VERSUS_MODE);
    app.applicationDidEnterBackground();
    EXPECT_EQ(forfeits, 1);
    EXPECT_TRUE(director->isEnding());

    nextpeer::TournamentService::setInstance(nullptr);
    mSharedGameData = GameData();
    engine::Director::destroyInstance();
}
