// Every screen at every display class, launched as the player launches it, checked from its node
// tree and its rendered frame: pictures keep their shape, everything lies in the frame, text
// neither collides nor hides under pictures, and text is large enough and dark or light enough
// against what is behind it to read.

#include "LayoutCheck.h"

#include "TournamentService.h"
#include "app/AppDelegate.h"
#include "dialogs/DialogBox.h"
#include "game/ModelTestSupport.h"
#include "play/GameScene.h"
#include "powerups/Lock.h"
#include "store/DatabaseHelper.h"
#include "store/WordDatabaseRefresh.h"

#include "engine/ActionManager.h"
#include "engine/AutomationDriver.h"
#include "engine/Button.h"
#include "engine/ControlPotentiometer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

namespace {

struct DisplayCase {
    int phoneType;
    const char* platform;
    int width;
    int height;
};

// One frame of each display class.
const DisplayCase DISPLAY_CLASSES[] = {
    {0, "android", 1600, 2560},
    {1, "android", 1440, 2560},
    {2, "ios", 1536, 2048},
    {3, "ios", 1242, 2208},
    {4, "android", 1080, 1920},
    {5, "android", 1080, 1776},
    {6, "ios", 750, 1334},
    {7, "android", 800, 1280},
    {8, "android", 768, 1024},
    {9, "android", 720, 1280},
    {10, "ios", 640, 1136},
    {11, "ios", 768, 1024},
    {12, "ios", 834, 1112},
    // Tall phones (20:9 and 19.5:9), most of those sold in recent years.
    {4, "android", 1080, 2400},
    {3, "ios", 1170, 2532},
    {3, "ios", 1242, 2688},
};

// Enough words that both columns of both report lists fill, seven letters among them.
FixtureBank reportBank() {
    return {"PLANETS",
            {"PLANET", "PLANETS", "STAPLE", "PASTEL", "PETALS", "PLANTS", "PLATES", "PLANE", "PANEL", "PLANT",
             "SLANT", "PLEAT", "LEAPT", "ANT", "NET", "PEN", "TAN", "PAN"}};
}

// From the menu through a level (a word, a used word, the pause, a cleared report), the next
// level lost to strikes, and the versus dashboard on the way.
const char* PLAY_THROUGH = R"(wait 1
check main_menu
tap @onVsSelected:
wait 0.5
check main_menu_versus
tap @onStartSelected:
wait 0.5
check versus_dashboard
tap dashboardCancel
wait 0.5
tap @onFreeSelected:
tap @onStartSelected:
wait 2
check play_tip
close-dialogs
check play
tap lockerSprite
wait 0.5
check locker
dial 5.9
wait 0.3
check locker_item
key back
wait 0.5
tap helpTile
wait 0.5
tap hintTileHelp
wait 0.3
check help
tap closeIconHelp
wait 0.5
tap @onBackSelected:
wait 3
tap @onFreeSelected:
tap @onStartSelected:
wait 2
tap @onNewGameSelected:
wait 0.5
check discard
key back
wait 0.5
tap @onResumeSelected:
wait 0.5
close-dialogs
spell PLANET
check play_word
tap @onConfirmSelected:
wait 0.5
spell PLANET
check play_word_used
tap @onConfirmSelected:
wait 0.5
check play_strike
wait 2.5
tap @onPauseSelected:
wait 0.5
check pause
tap @onResumeSelected:
wait 0.5
spell PLANETS
tap @onConfirmSelected:
spell STAPLE
tap @onConfirmSelected:
spell PASTEL
tap @onConfirmSelected:
spell PETALS
tap @onConfirmSelected:
spell PLANTS
tap @onConfirmSelected:
spell PLATES
tap @onConfirmSelected:
spell PLANE
tap @onConfirmSelected:
spell PANEL
tap @onConfirmSelected:
spell PLANT
tap @onConfirmSelected:
spell SLANT
tap @onConfirmSelected:
spell PLEAT
tap @onConfirmSelected:
wait-for LevelClearedScene
wait 1.8
check level_cleared_banner
wait 4
check level_cleared
tap completedWords1
wait 0.5
check definition
key back
wait 0.5
tap @onNextLevel:
wait 2
check play_tip_2
close-dialogs
spell TNA
tap @onConfirmSelected:
wait 2.5
spell TNA
tap @onConfirmSelected:
wait 9
check game_over
)";

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Thirty-nine launches write settings and databases with full syncs; in memory they take
        // seconds instead of half a minute, and nothing here needs them to last.
        if (std::filesystem::is_directory("/dev/shm"))
            setenv("TMPDIR", "/dev/shm", 1);
        engine::AutomationDriver& driver = engine::AutomationDriver::getInstance();
        driver.registerCommand("check", [this](const std::vector<std::string>& args, std::ostream&) {
            // Measured at rest: feedback motion (a press bounce, a count-up) ends at once.
            engine::Director::getInstance()->getActionManager()->finishSkippableActions();
            checkRunningScreen(args.empty() ? "?" : args[0]);
            return std::string();
        });
        driver.registerCommand("close-dialogs", [](const std::vector<std::string>&, std::ostream&) {
            closeDialogs();
            return std::string();
        });
        // Turns the locker's dial to a value (an item's segment) as a finger would.
        driver.registerCommand("dial", [](const std::vector<std::string>& args, std::ostream&) {
            GameScene* screen = GameScene::sharedScene();
            Quillory::Lock* lock = screen ? screen->getLocker().getLock() : nullptr;
            if (args.size() != 1 || !lock || !lock->getControl())
                return std::string("no locker dial to turn");
            lock->getControl()->setValue(std::stof(args[0]));
            return std::string();
        });
        // Steps until the screen of that class is on the stage (the clock runs out meanwhile).
        driver.registerCommand("wait-for", [](const std::vector<std::string>& args, std::ostream&) {
            for (int frame = 0; frame < 90 * 60; ++frame) {
                engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
                if (!args.empty() && scene && !scene->getChildren().empty() &&
                    args[0] == scene->getChildren().front()->getClassName())
                    return std::string();
                engine::AutomationDriver::getInstance().step();
            }
            return std::string("the screen never came");
        });
    }

    void TearDown() override {
        engine::AutomationDriver& driver = engine::AutomationDriver::getInstance();
        const auto nothing = [](const std::vector<std::string>&, std::ostream&) { return std::string(); };
        driver.registerCommand("check", nothing);
        driver.registerCommand("close-dialogs", nothing);
        driver.registerCommand("wait-for", nothing);
        driver.registerCommand("dial", nothing);
    }

    // Launches the game at the display class with the script; the checks record as they run.
    void launch(const DisplayCase& display, const std::string& script, const std::string& scene = "") {
        ModelTestArea area;
        // As the program starts: the resource root and nothing else searched.
        engine::FileUtils::getInstance().setSearchPaths({""});
        // Each display class has its own pictures under the same names.
        engine::TextureCache::getInstance().removeAllTextures();
        nextpeer::TournamentService::setInstance(nullptr);
        mDisplay = &display;
        engine::LaunchOptions options;
        options.headless = true;
        options.frameWidth = display.width;
        options.frameHeight = display.height;
        options.platform = display.platform;
        options.writableDir = area.writable();
        options.sceneName = scene;
        options.scriptPath = area.writable() + "screens.script";
        if (const char* resources = std::getenv("QUILLORY_RESOURCES"))
            options.resourcesDir = resources;
        std::ofstream(options.scriptPath) << script;
        // The launch keeps a word database that is already there, usable and made from this
        // version's shipped file (it carries that file's stamp).
        // An iOS run keeps its data in Library/ beside the Documents/ it writes into.
        const bool ios = std::string(display.platform) == "ios";
        const std::string words =
            ios ? area.writable() + "Library/Quillory4.s3db"
                : DatabaseHelper::getDBPath(DatabaseHelper::WORD_DB,
                                            int(engine::Application::Platform::OS_ANDROID));
        std::filesystem::create_directories(std::filesystem::path(words).parent_path());
        writeWordDatabase(words, {reportBank()},
                          WordDatabaseRefresh::stampOf(options.resourcesDir + "/Quillory4.mp3"));
        AppDelegate app;
        const int code = app.run(options);
        EXPECT_EQ(code, 0) << where() << (scene.empty() ? "" : " " + scene) << "\n" << lastLog(area);
    }

    std::string where() const {
        return "class " + std::to_string(mDisplay->phoneType) + " (" + mDisplay->platform + " " +
               std::to_string(mDisplay->width) + "x" + std::to_string(mDisplay->height) + ")";
    }

    static std::string lastLog(const ModelTestArea& area) {
        std::string text;
        const auto& lines = area.log();
        for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i)
            text += lines[i] + "\n";
        return text;
    }

    void checkRunningScreen(const std::string& state) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        LayoutCheck check(engine::Size(float(mDisplay->width), float(mDisplay->height)));
        ++mChecked;
        check.check(scene);
        std::vector<LayoutProblem> problems = checkRendered(check, scene);
        if (state.rfind("play", 0) == 0) {
            checkPlayScreen(scene, problems);
            checkTileLetters(scene, check, problems);
        }
        if (!problems.empty())
            mProblems[state][where()] = problems;
    }

    // Draws the frame as it stands and again without its text, and measures the text against it.
    std::vector<LayoutProblem> checkRendered(LayoutCheck& check, engine::Scene* scene) {
        engine::View* view = engine::Director::getInstance()->getOpenGLView();
        engine::Renderer* renderer = view ? view->getFrameRenderer() : nullptr;
        if (!renderer)
            return {{"contrast", "", "nothing to draw the frame with"}};
        engine::Director* director = engine::Director::getInstance();
        director->drawScene(renderer);
        renderer->readFrame(mWithText);
        const std::vector<engine::Node*> labels = check.drawnLabels();
        for (engine::Node* label : labels)
            label->setVisible(false);
        director->drawScene(renderer);
        renderer->readFrame(mWithoutText);
        for (engine::Node* label : labels)
            label->setVisible(true);
        (void)scene;
        return check.checkContrast(mWithText, mWithoutText);
    }

    // Letters fill their tiles alike at every class: the strokes between 55 % and 70 % of the
    // tile's height (the median of the seven, so a Q's tail does not decide).
    static void checkTileLetters(engine::Scene* scene, const LayoutCheck& check,
                                 std::vector<LayoutProblem>& problems) {
        std::vector<float> shares;
        for (int n = 1; n <= 7; ++n) {
            engine::Node* tile = scene->findNodeByName("tile" + std::to_string(n));
            engine::Node* letter = scene->findNodeByName("tile" + std::to_string(n) + "Letter");
            if (!tile || !letter || !tile->isEffectivelyVisible() || !letter->isEffectivelyVisible())
                continue;
            const float tileHeight = LayoutCheck::drawnBox(tile).size.height;
            const float ink = check.inkBox(letter).size.height;
            if (tileHeight > 0 && ink > 0)
                shares.push_back(ink / tileHeight);
        }
        if (shares.empty())
            return;
        std::sort(shares.begin(), shares.end());
        const float share = shares[shares.size() / 2];
        if (share < 0.55f || share > 0.70f)
            problems.push_back(
                {"tile letters", "tile1Letter",
                 std::to_string(int(std::lround(share * 100))) + " % of the tile's height, outside 55-70 %"});
    }

    // What the play screen's design relies on beyond the general rules: one size for the power-up
    // icons, each count beside its icon, and the strike's ribbon clear of the letter tray.
    static void checkPlayScreen(engine::Scene* scene, std::vector<LayoutProblem>& problems) {
        const auto box = [scene](const char* name, bool visiblePixels = true) {
            engine::Node* node = scene->findNodeByName(name);
            return node && node->isEffectivelyVisible() ? LayoutCheck::drawnBox(node, visiblePixels)
                                                        : engine::Rect();
        };
        const engine::Rect hint = box("hintTile", false);
        const std::pair<const char*, const char*> powerUps[] = {
            {"hintTile", "hintIconCount"},   {"tutorTile", "tutorCount"},   {"bellTile", "bellCount"},
            {"shuffleTile", "shuffleCount"}, {"eraserTile", "eraserCount"}, {"bookTile", "bookCount"}};
        for (const auto& [icon, count] : powerUps) {
            const engine::Rect tile = box(icon, false);
            if (std::fabs(tile.size.width - hint.size.width) > 0.1f * hint.size.width)
                problems.push_back({"icon size", icon,
                                    std::to_string(int(tile.size.width)) + " px wide beside the hint's " +
                                        std::to_string(int(hint.size.width))});
            const engine::Rect label = box(count);
            const float gap = std::max({label.getMinX() - tile.getMaxX(), tile.getMinX() - label.getMaxX(),
                                        label.getMinY() - tile.getMaxY(), tile.getMinY() - label.getMaxY()});
            if (gap > 0.25f * tile.size.width)
                problems.push_back({"count apart", count, std::to_string(int(gap)) + " px from its icon"});
        }
        // Tiles large enough to hit and read: about an eighth of the width (less on squat screens,
        // where the tray is bounded by the height).
        const float frameWidth = float(engine::Director::getInstance()->getVisibleSize().width);
        for (int n = 1; n <= 7; ++n) {
            const std::string name = "tile" + std::to_string(n);
            const engine::Rect tile = box(name.c_str(), false);
            const float share = tile.size.width / frameWidth;
            if (tile.size.width > 0 && (share < 0.10f || share > 0.14f))
                problems.push_back(
                    {"tile size", name,
                     std::to_string(int(std::lround(share * 100))) + " % of the width, outside 10-14 %"});
        }
        const engine::Rect tray = box("bottomGrid");
        for (const char* ribbon : {"bigXUsed", "bigXInvalid", "bigXTwo", "bigXRequired"}) {
            const engine::Rect shown = box(ribbon);
            if (shown.size.width > 0 && shown.getMinY() < tray.getMaxY())
                problems.push_back({"ribbon on the tray", ribbon,
                                    std::to_string(int(tray.getMaxY() - shown.getMinY())) + " px over it"});
        }
    }

    static void closeDialogs() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene)
            return;
        std::vector<engine::Button*> closes;
        collectCloseIcons(scene, closes);
        for (engine::Button* close : closes) {
            engine::AutomationDriver::getInstance().tapNode(close);
            engine::AutomationDriver::getInstance().advance(0.5);
        }
    }

    static void collectCloseIcons(engine::Node* node, std::vector<engine::Button*>& out) {
        if (!node->isVisible())
            return;
        if (auto* dialog = dynamic_cast<DialogBox*>(node)) {
            for (engine::Node* child : dialog->getChildren()) {
                if (auto* widget = dynamic_cast<engine::Button*>(child);
                    widget && widget->isVisible() && widget->getImageName() == "close.png")
                    out.push_back(widget);
            }
            return;
        }
        for (engine::Node* child : node->getChildren())
            collectCloseIcons(child, out);
    }

    const DisplayCase* mDisplay = nullptr;
    std::vector<uint32_t> mWithText;
    std::vector<uint32_t> mWithoutText;
    int mChecked = 0;
    // Screen state -> display class -> what is wrong there.
    std::map<std::string, std::map<std::string, std::vector<LayoutProblem>>> mProblems;
};

// Findings being mended, by screen state and rule: reported, not failed. A pair that passes at
// every class must leave the list, so it only shrinks.
const std::set<std::pair<std::string, std::string>> PENDING = {};

TEST_F(LayoutCheckTest, EveryScreenLooksFinishedAtEveryDisplayClass) {
    for (const DisplayCase& display : DISPLAY_CLASSES) {
        launch(display, PLAY_THROUGH);
        launch(display, "wait 1.5\ncheck trophy\n", "TrophyScene");
        launch(display, "wait 0.5\ncheck win_loss\n", "WinLossScene");
    }
    constexpr int STATES = 20;
    EXPECT_EQ(mChecked, STATES * int(std::size(DISPLAY_CLASSES))) << "a script stopped early";
    std::set<std::pair<std::string, std::string>> stillFailing;
    for (const auto& [state, byClass] : mProblems) {
        for (const auto& [display, problems] : byClass) {
            std::map<bool, std::vector<LayoutProblem>> byPending;
            for (const LayoutProblem& problem : problems) {
                const bool pending = PENDING.count({state, problem.rule}) > 0;
                byPending[pending].push_back(problem);
                if (pending)
                    stillFailing.insert({state, problem.rule});
            }
            if (!byPending[false].empty())
                ADD_FAILURE() << state << " at " << display << ":\n"
                              << LayoutCheck::describe(byPending[false]);
            if (!byPending[true].empty())
                std::cout << "pending: " << state << " at " << display << ":\n"
                          << LayoutCheck::describe(byPending[true]);
        }
    }
    for (const auto& pair : PENDING) {
        EXPECT_TRUE(stillFailing.count(pair))
            << pair.first << " passes \"" << pair.second << "\" at every class now: take it off PENDING";
    }
}

} // namespace
