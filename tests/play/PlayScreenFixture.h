#pragma once

// The play screen built from its real layout on the headless engine and its virtual clock, with a
// small word database in a private writable area.

#include "game/ModelTestSupport.h"
#include "model/GameData.h"
#include "play/GameScene.h"
#include "store/ResumeStore.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"
#include "engine/View.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace playtest {

// One bank of seven distinct letters; PLANET (first) is the required word.
inline FixtureBank planetsBank() {
    return {"PLANETS", {"PLANET", "ANT", "NET", "PEN", "PLAN", "PANT", "SLANT", "PLANETS"}};
}

class PlayScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::destroyInstance();
        mArea = std::make_unique<ModelTestArea>();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        mOldRoot = files.getResourceRoot();
        const char* resources = std::getenv("QUILLORY_RESOURCES");
        mResources = resources ? resources : "resources";
        files.setResourceRoot(mResources);
        setSearchPaths({});
        files.setSearchResolutionsOrder({"Assets", "Assets/widescreen", "widescreen"});

        mView = engine::View::create("Quillory");
        mView->setFrameSize(1080, 1920);
        mView->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(mView);
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        settings.setFloatForKey("scaleX", 1.0f);
        settings.setFloatForKey("scaleY", 1.0f);
        settings.setFloatForKey("fontScaleX", 1.875f);
        // The tip dialog stops the clock; these tests play the level itself.
        settings.setBoolForKey("HINTS_DISABLED", true);

        mSharedGameData = GameData();
        GameScene::registerScreen();
        writeBanks({planetsBank()});
        DatabaseHelper helper;
        helper.createDBIfMissing(DatabaseHelper::RESUME_DB, DatabaseHelper::currentPlatform());
    }

    void TearDown() override {
        engine::Director::destroyInstance();
        mView.reset();
        engine::FileUtils::getInstance().setResourceRoot(mOldRoot);
        mArea.reset();
        mSharedGameData = GameData();
    }

    // Layout folders searched before the built resources (a trimmed layout for one test).
    void setSearchPaths(const std::vector<std::string>& first) {
        std::vector<std::string> paths = first;
        paths.push_back(mResources);
        paths.push_back(mResources + "/Scenes");
        engine::FileUtils::getInstance().setSearchPaths(paths);
    }

    std::string wordDbPath() const {
        return DatabaseHelper::getDBPath(DatabaseHelper::WORD_DB, DatabaseHelper::currentPlatform());
    }
    std::string resumeDbPath() const {
        return DatabaseHelper::getDBPath(DatabaseHelper::RESUME_DB, DatabaseHelper::currentPlatform());
    }

    void writeBanks(const std::vector<FixtureBank>& banks) {
        std::filesystem::remove(wordDbPath());
        writeWordDatabase(wordDbPath(), banks);
    }

    // Runs a new play screen and lets it enter.
    GameScene* start(GameScene::Entry entry = GameScene::Entry::PLAY) {
        engine::Scene* scene = GameScene::scene(nullptr, entry);
        if (!scene)
            throw std::runtime_error("the play screen's scene could not be built");
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
        return screen();
    }

    // A new run of the program from the main menu: the game record starts empty and the play
    // screen reads the saved game (the resume panel is offered when one is in progress).
    GameScene* relaunch(GameScene::Entry entry = GameScene::Entry::PLAY) {
        engine::Director::destroyInstance();
        mSharedGameData = GameData();
        mView = engine::View::create("Quillory");
        mView->setFrameSize(1080, 1920);
        engine::Director::getInstance()->setOpenGLView(mView);
        engine::UserDefault::getInstance().setIntegerForKey("CURRENT_SCREEN", 0);
        return start(entry);
    }
    int apples() const { return screen()->getConsumables().getApples(Consumables::ALL); }

    void step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    void touch(engine::EventDispatcher::TouchPhase phase, const engine::Vec2& at, int id = 1) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, at);
    }
    void tapAt(const engine::Vec2& at, int id = 1) {
        touch(engine::EventDispatcher::TouchPhase::BEGAN, at, id);
        touch(engine::EventDispatcher::TouchPhase::ENDED, at, id);
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(centreOf(node));
    }

    // The running play screen. A screen that did not build (or has left) fails the test with a
    // message instead of crashing the whole program.
    GameScene* screen() const {
        GameScene* running = GameScene::sharedScene();
        if (!running)
            throw std::runtime_error("no play screen is running: it did not build or has already left");
        return running;
    }
    engine::Node* node(const std::string& name) const { return screen()->getBoundNode(name); }
    engine::Label* label(const std::string& name) const { return dynamic_cast<engine::Label*>(node(name)); }
    std::string text(const std::string& name) const {
        engine::Label* l = label(name);
        return l ? l->getString() : "<no label " + name + ">";
    }
    bool visible(const std::string& name) const {
        engine::Node* n = node(name);
        return n && n->isVisible();
    }

    // The tile showing letter c that is not yet in the word.
    Letter* tileFor(char c) const {
        for (int i = 0; i < GameScene::NUM_TILES; ++i) {
            Letter* tile = screen()->getTile(i);
            if (tile && tile->getLetter() == c && !tile->isPartOfWord())
                return tile;
        }
        return nullptr;
    }
    void tapTile(Letter* tile) {
        ASSERT_NE(tile, nullptr);
        tapNode(tile->getTileImage());
    }
    void spell(const std::string& word) {
        for (char c : word)
            tapTile(tileFor(c));
    }
    void confirm() { tapNode(node("confirmButton")); }
    void spellAndConfirm(const std::string& word) {
        spell(word);
        ASSERT_EQ(screen()->getWord().getWordString(), word);
        confirm();
    }

    // The screen the Director is changing to (or runs), by class name.
    std::string nextScreenClass() const {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene =
            director->getNextScene() ? director->getNextScene() : director->getRunningScene();
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
            scene = transition->getInScene();
        if (!scene || scene->getChildren().empty())
            return "";
        return scene->getChildren().front()->getClassName();
    }

    std::vector<std::vector<std::string>> resumeRow() const {
        return querySql(resumeDbPath(),
                        "SELECT strikes, total_score, timer, letter_bank, in_progress, level FROM "
                        "ResumeFree");
    }
    std::vector<std::vector<std::string>> usedWordsRow() const {
        return querySql(resumeDbPath(), "SELECT * FROM UsedWordsFree");
    }

    bool logContains(const std::string& needle) const {
        for (const std::string& line : mArea->log()) {
            if (line.find(needle) != std::string::npos)
                return true;
        }
        return false;
    }

    std::unique_ptr<ModelTestArea> mArea;
    engine::RefPtr<engine::View> mView;
    std::string mResources;
    std::string mOldRoot;
};

} // namespace playtest
