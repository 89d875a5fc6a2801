/*
 * Runs the game's launch, its background and focus changes and its shutdown. The launch registers
 * the screens, measures the frame, checks the data folder, stores the scale factors and databases,
 * builds the first scene, starts the services and only then runs the scene. The frame size steers
 * the set-up, through DisplayClassifier, while the launch options choose the first screen and the
 * tournament route. Later events consult the game mode and the tournament service to decide
 * whether to pause, forfeit or carry on.
 */
#include "app/AppDelegate.h"

#include "BuildSettings.h"
#include "DesktopNativeServices.h"
#include "NativeBridge.h"
#include "RemoteLeaderboards.h"
#include "TournamentClient.h"
#include "TournamentRoutes.h"
#include "TournamentService.h"
#include "app/DesktopServiceSetup.h"
#include "app/GameLaunchOptions.h"
#include "app/NativeUtils.h"
#include "app/ScoreReporter.h"
#include "menus/DemoScene.h"
#include "menus/MainMenuScene.h"
#include "model/GameData.h"
#include "play/GameScene.h"
#include "store/DatabaseHelper.h"
#include "store/SaveWatch.h"
#include "ui/AchievementToast.h"
#include "versus/TournamentDashboard.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "engine/UserDefault.h"

#include <chrono>
#include <cstdlib>

using namespace engine;

// Path and flag in one: empty means that the last check found the folder writable.
std::string AppDelegate::sUnwritableDataFolder;
bool AppDelegate::sNoticeTaken = false;

// The first call uses up the notice even when there is nothing to tell; checkDataFolder() makes it
// available again.
std::string AppDelegate::takeDataFolderNotice() {
    if (sNoticeTaken)
        return "";
    sNoticeTaken = true;
    return dataFolderNotice();
}

std::string AppDelegate::dataFolderNotice() {
    if (sUnwritableDataFolder.empty()) {
        return "";
    }
    return "The game's data folder cannot be written: " + sUnwritableDataFolder +
           ". Nothing you do will be saved; solo play runs from the game's own words.";
}

void AppDelegate::checkDataFolder() {
    FileUtils& files = FileUtils::getInstance();
    const std::string folder = files.getWritablePath();
    // Both values are reset first, so a repeated check does not report an earlier result. The path
    // must be set before the log line, because dataFolderNotice() builds its text from it.
    sUnwritableDataFolder.clear();
    sNoticeTaken = false;
    if (!files.canWriteTo(folder)) {
        sUnwritableDataFolder = folder;
        log("%s", dataFolderNotice().c_str());
        return;
    }
    // Reached only for a writable folder; the failure branch returns before any clean-up is tried.
    files.removeStaleTemporaries(folder);
}

namespace {

void makeSureDatabasesExist(int platform) {
    // The databases may live in a folder of their own (iOS keeps them in Library/).
    const std::string path = DatabaseHelper::getDBPath(DatabaseHelper::WORD_DB, platform);
    // Keeps the trailing slash: "/data/Library/words.db" gives "/data/Library/". The comparison
    // below therefore relies on getWritablePath() ending in a slash too.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (folder != FileUtils::getInstance().getWritablePath() &&
        FileUtils::getInstance().createDirectory(folder))
        FileUtils::getInstance().removeStaleTemporaries(folder);
    // Created after the folder, since a database file cannot be made in a directory that does not
    // exist.
    DatabaseHelper helper;
    helper.createDBIfMissing(DatabaseHelper::WORD_DB, platform);
    helper.createDBIfMissing(DatabaseHelper::RESUME_DB, platform);
}

} // namespace

bool AppDelegate::isWideScreen(float width, float height) {
    const bool wide = DisplayClassifier::isWideScreen(width, height);
    log(wide ? "Widescreen display detected!!" : "4x3 display detected");
    return wide;
}

void AppDelegate::calculateImageScalingFactor(float frameWidth, float frameHeight, float designWidth,
                                              float designHeight) {
    UserDefault& settings = UserDefault::getInstance();
    // Frame pixels per design unit, for each axis on its own. An Android frame of 1080x2400 has
    // the design size 1080x1920, so scaleX is 1 and scaleY is 1.25. Neither design size may be 0.
    settings.setFloatForKey("scaleX", frameWidth / designWidth);
    settings.setFloatForKey("scaleY", frameHeight / designHeight);
}

void AppDelegate::adaptToDisplay(float width, float height) {
    const int platform = static_cast<int>(getTargetPlatform());
    const DisplayClassifier::Family family = DisplayClassifier::familyOf(platform);
    // With OTHER the search paths, scale factors and phone type stay as they are and no database
    // is created. Going on would divide by the design size of 0 that classify() returns for this
    // family.
    if (family == DisplayClassifier::OTHER) {
        return;
    }
    FileUtils& files = FileUtils::getInstance();
    std::vector<std::string> searchPaths = files.getSearchPaths();
    const DisplayClass display = DisplayClassifier::classify(family, width, height);
    if (family == DisplayClassifier::IOS) {
        // On iOS "Assets" goes ahead of the existing paths and wins over them; on Android "Scenes"
        // goes behind them and serves as a fallback.
        searchPaths.insert(searchPaths.begin(), "Assets");
        files.setSearchPaths(searchPaths);
        calculateImageScalingFactor(width, height, display.designWidth, display.designHeight);
        // Only the retina row of the iOS table has a log line; the others hold nullptr, which must
        // not reach "%s".
        if (display.logLine != nullptr) {
            log("%s", display.logLine);
        }
        makeSureDatabasesExist(platform);
    } else {
        searchPaths.emplace_back("Scenes");
        files.setSearchPaths(searchPaths);
        log("\r\nwidth=%f, height=%f", static_cast<double>(width), static_cast<double>(height));
        makeSureDatabasesExist(platform);
        calculateImageScalingFactor(width, height, display.designWidth, display.designHeight);
        // Needs no null check, because each row of the Android table has a log line.
        log("%s", display.logLine);
    }
    mPhoneType = display.phoneType;
    files.setSearchResolutionsOrder(display.resolutionOrder);
}

namespace {

constexpr double DEFAULT_BOT_WAIT_SECONDS = 8.0;

// The name versus opponents see: the one asked for on the command line, else the desktop
// profile's, else the system's user name.
std::string versusPlayerName(const std::string& given) {
    if (!given.empty())
        return given;
    // The cast gives null when the bridge is not the desktop one; the name then comes from
    // defaultPlayerName(), as it does for an empty profile name.
    if (auto* desktop = dynamic_cast<DesktopNativeServices*>(&NativeBridge::getInstance())) {
        const std::string profile = desktop->gamesService().store().profileName();
        if (!profile.empty())
            return profile;
    }
    return DesktopGamesService::defaultPlayerName();
}

// Seconds from the environment variable name, else fallback: tests need not wait the full times.
double secondsFromEnvironment(const char* name, double fallback, double lowest) {
    const char* text = std::getenv(name);
    if (!text)
        return fallback;
    char* end = nullptr;
    const double asked = std::strtod(text, &end);
    // The whole text must be a number from lowest to 3600. "12" passes, "12s" stops at the 's',
    // and an empty value leaves end at text, so both of those fall back. NaN fails the range
    // comparisons.
    if (end != text && *end == '\0' && asked >= lowest && asked <= 3600)
        return asked;
    log("%s '%s' is not a number of seconds; %.0f s it is", name, text, fallback);
    return fallback;
}

// How long the game's own service waits for a person before a robot joins: QUILLORY_BOT_WAIT.
std::chrono::milliseconds botWait() {
    const double seconds = secondsFromEnvironment("QUILLORY_BOT_WAIT", DEFAULT_BOT_WAIT_SECONDS, 0);
    // Multiplied before the cast, so fractions of a second survive: 2.5 becomes 2500 ms.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// How long the game's own service runs a tournament: QUILLORY_TOURNAMENT_SECONDS; 0 keeps its default.
std::chrono::seconds tournamentLength() {
    // The lowest accepted value is 1, so a result of 0 means that the variable is unset or was
    // rejected. Fractions are cut off: 90.5 gives 90 s.
    return std::chrono::seconds(
        static_cast<long long>(secondsFromEnvironment("QUILLORY_TOURNAMENT_SECONDS", 0, 1)));
}

} // namespace

// Collects what the versus client needs, connects the remote leaderboards if a server is given,
// then picks one of three routes. The client is installed last, once its configuration is
// complete.
void AppDelegate::installTournamentService() const {
    const LaunchOptions& options = getLaunchOptions();
    TournamentClient::Config config;
    config.wordDatabasePath = FileUtils::getInstance().getResourceRoot() + "Quillory4.mp3";
    // Keeps at most the first 32 characters; a shorter version string passes unchanged.
    config.clientVersion = std::string(BuildSettings::VERSION).substr(0, 32);
    // Only the command-line name is captured. The profile is read at each call, so a profile name
    // changed after the launch is picked up.
    config.playerName = [given = GameLaunchOptions::playerName(options)] { return versusPlayerName(given); };
    config.dashboard = [](const std::string& name, std::function<void()> onCancel,
                          std::function<void()> onFound) {
        return TournamentDashboard::create(name, std::move(onCancel), std::move(onFound));
    };
    config.note = [](const std::string& text) {
        if (AchievementToast* note = AchievementToast::create(text, "error.png"))
            note->show();
    };
    const std::optional<protocol::HostPort> server = GameLaunchOptions::tournamentServer(options);
    const std::string serverAddress = options.valueOf(GameLaunchOptions::TOURNAMENT_SERVER);
    if (server) {
        // The server's leaderboards take the scores too, with or without versus play.
        if (auto* desktop = dynamic_cast<DesktopNativeServices*>(&NativeBridge::getInstance())) {
            FileUtils& files = FileUtils::getInstance();
            // The word file is looked up as .mp3 first and as .s3db only when the first search
            // finds no path.
            std::string words = files.fullPathForFilename("Quillory4.mp3");
            if (words.empty())
                words = files.fullPathForFilename("Quillory4.s3db");
            desktop->gamesService().setRemote(std::make_unique<RemoteLeaderboards>(serverAddress, words));
            log("Games service: scores also go to the leaderboard server %s", serverAddress.c_str());
        }
    }
    // Comes after the leaderboard set-up, so scores still go to the server when versus play is
    // off. Returning here skips setInstance(), and startServices() goes on with whatever
    // getInstance() yields.
    if (!FileUtils::getInstance().isFileExist(config.wordDatabasePath)) {
        log("Versus play is off: the game's word database is missing");
        return;
    }
    // Tested before !server: a WebSocket address that does not parse as HOST:PORT would otherwise
    // count as no server and start the embedded service.
    if (GameLaunchOptions::isWebSocketAddress(serverAddress)) {
        config.route = TournamentRoutes::webSocket(serverAddress);
        log("Versus play through the tournament server at %s", serverAddress.c_str());
    } else if (!server) {
        config.route = TournamentRoutes::embedded(botWait(), tournamentLength());
    } else {
        config.route = TournamentRoutes::server(server->host, server->port);
        log("Versus play through the tournament server at %s", serverAddress.c_str());
    }
    // The configuration is moved into the client, so nothing may read config after this.
    nextpeer::TournamentService::setInstance(std::make_unique<TournamentClient>(std::move(config)));
}

void AppDelegate::startServices() {
    NativeUtils::initAd();
    // The desktop games service knows the game's catalogue and shows its lists, prompt and notes on
    // the game's screens.
    if (auto* desktop = dynamic_cast<DesktopNativeServices*>(&NativeBridge::getInstance()))
        DesktopServiceSetup::install(desktop->gamesService());
    installTournamentService();
    // Fetched only after installTournamentService(), which may replace the instance; a reference
    // taken earlier would not be to the new client.
    nextpeer::TournamentService& tournament = nextpeer::TournamentService::getInstance();
    tournament.initialize(BuildSettings::TOURNAMENT_KEY);
    tournament.enableRankingDisplay(false);
    // A save that fails during play is told once over whatever screen is up.
    SaveWatch::setNotifier([](const std::string& text) {
        if (auto* toast = AchievementToast::create(text, ""))
            toast->show();
    });
    // Scores of a game that ended in a stop before its report reach the leaderboards now.
    ScoreReporter::submitFinishedGames();
}

Scene* AppDelegate::createFirstScene() const {
    SceneRegistry& screens = SceneRegistry::getInstance();
    std::string first = getLaunchOptions().sceneName;
    if (first.empty()) {
        // Without a scene name from the launch options, the main menu is preferred and the demo
        // scene stands in when no main menu is registered.
        first = screens.hasScene("MainMenuScene") ? "MainMenuScene" : "DemoScene";
    }
    Scene* scene = screens.createScene(first);
    // The null result is passed on, and applicationDidFinishLaunching() turns it into a failed
    // launch.
    if (scene == nullptr) {
        log("AppDelegate: cannot start on '%s'", first.c_str());
    }
    return scene;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The registrations come first because createFirstScene() finds its screen by name in the
    // registry.
    registerDemoScene();
    MainMenuScene::registerScreens();
    GameScene::registerScreen();

    Director* director = Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(View::create("Quillory"));
    }
    View* view = director->getOpenGLView();
    view->setWindowIcon(FileUtils::getInstance().getResourceRoot() + "icons/quillory-64.png");
    const Size frame = view->getFrameSize();
    log("*************Frame width =%f height = %f", static_cast<double>(frame.width),
        static_cast<double>(frame.height));
    isWideScreen(frame.width, frame.height);
    // Fonts scale with the height alone, 1024 being the size at which the factor is 1: a frame
    // 2048 high gives 2.0.
    const float fontScale = frame.height / 1024.0f;
    UserDefault::getInstance().setFloatForKey("fontScaleX", fontScale);
    log("*********Font scaleX = %f", static_cast<double>(fontScale));

    checkDataFolder();
    adaptToDisplay(frame.width, frame.height);
    // Placed after adaptToDisplay(), so that the font scale and both image scales are written out
    // together.
    UserDefault::getInstance().flush();

    // The design size equals the frame size, so the engine adds no scaling of its own; the screens
    // apply the stored factors themselves.
    view->setDesignResolutionSize(frame.width, frame.height, ResolutionPolicy::EXACT_FIT);
    director->setAnimationInterval(1.0 / 60.0);
    // The scene is built before the services start, so code that runs during its creation cannot
    // count on the tournament client installed below.
    Scene* scene = createFirstScene();
    startServices();
    // Checked after startServices(), so finished scores are still submitted when no first scene
    // could be made.
    if (scene == nullptr) {
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    nextpeer::TournamentService& tournament = nextpeer::TournamentService::getInstance();
    // Both parts are needed: versus mode alone does not prove that a tournament is still running,
    // and only a running one can be forfeited.
    const bool versus =
        mSharedGameData.getMode() == GameData::VERSUS_MODE && tournament.isCurrentlyInTournament();
    // A phone's player who leaves the app leaves the game. On the desktop a minimised window is
    // still the player's game: the tournament runs on, with both clocks and the opponent's news.
    if (versus && getTargetPlatform() == Platform::OS_DESKTOP)
        return;
    director->stopAnimation();
    if (versus) {
        // The forfeit is reported before the director is told to end, while the game is still
        // running.
        tournament.reportForfeitForCurrentTournament();
        director->end();
    }
}

void AppDelegate::applicationWillEnterForeground() {
    // Undoes the stopAnimation() of applicationDidEnterBackground(). It is also called after a
    // desktop versus game, where the animation was never stopped.
    Director::getInstance()->startAnimation();
}

void AppDelegate::applicationDidLoseFocus() {
    // A solo level waits while the player is away; versus time runs on for both players.
    GameScene* game = GameScene::sharedScene();
    // Pauses only a level that is really being played: bank loaded, time left and not already
    // paused. No button was tapped, hence the null sender.
    if (game && mSharedGameData.getMode() == GameData::FREE_PLAY_MODE && !game->isPaused() &&
        game->isBankLoaded() && game->getTimeRemaining() > 0)
        game->onPauseSelected(nullptr);
}

void AppDelegate::applicationWillTerminate() {
    // The running game is saved before the tournament service shuts down; without a play screen
    // there is nothing to save.
    if (GameScene* game = GameScene::sharedScene())
        game->saveBeforeQuit();
    nextpeer::TournamentService::getInstance().shutdown();
}
