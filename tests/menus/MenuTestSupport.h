/*
 * Sets up the process-wide engine state for one test, gives the test ways to act on the running
 * scene and read what came of it, and puts the earlier file and log settings back. A derived
 * fixture that overrides SetUp() or TearDown() has to call the one here. In between, show() puts a
 * screen on stage, tap() and backKey() send input and step a frame, find() and itemFor() look
 * nodes up in the running scene, and the log and native calls gather in mLog and mNativeCalls.
 */
#pragma once

// Fixture of the menu and results screen tests: the headless engine on its virtual clock, the
// built resources (real layout files, pictures, fonts, word database), a private writable area,
// a silent audio engine and a platform side that records every call.

#include "NativeBridge.h"
#include "model/GameData.h"
#include "store/DatabaseHelper.h"
#include "support/RecordingBridge.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/WebView.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace menutest {

class MenuScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::destroyInstance();
        engine::setLogToStderr(false);
        // The hook holds a pointer to this fixture, so TearDown() has to put the previous one back
        // before the fixture is gone.
        mPreviousHook = engine::setLogHook([this](const std::string& line) { mLog.push_back(line); });
        static int counter = 0;
        // The process number keeps test programs running side by side apart and the counter keeps
        // the tests of one program apart: process 4711 uses quillory-menus-4711-0, then
        // quillory-menus-4711-1.
        mDir = std::filesystem::temp_directory_path() /
               ("quillory-menus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir / "writable");
        std::filesystem::create_directories(mDir / "override");

        engine::FileUtils& files = engine::FileUtils::getInstance();
        mPreviousRoot = files.getResourceRoot();
        mPreviousSearchPaths = files.getSearchPaths();
        mPreviousOrder = files.getSearchResolutionsOrder();
        // ctest names the built resources; by hand they are found beside the test program.
        const char* named = std::getenv("QUILLORY_RESOURCES");
        const std::string resources =
            named ? named
                  : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "resources").string();
        // A failure here ends SetUp() and skips the test body, but TearDown() still runs, so the
        // values it restores have to be saved before this line.
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(resources) / "Scenes")) << resources;
        files.setResourceRoot(resources);
        files.setSearchPaths({(mDir / "override").string(), "", "Scenes"});
        files.setSearchResolutionsOrder({"Assets", "Assets/widescreen", "widescreen"});
        files.setWritablePath((mDir / "writable").string() + "/");

        // Comes after setWritablePath(), so the settings object made next belongs to the test's
        // private area and not to the one before.
        engine::UserDefault::destroyInstance();
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        settings.setFloatForKey("scaleX", 1.0f);
        settings.setFloatForKey("scaleY", 1.0f);
        settings.setFloatForKey("fontScaleX", 1920.0f / 1024.0f);

        engine::AudioEngine::configure(true);
        engine::AudioEngine::getInstance().clearRecordedCalls();
        // Tests set mSignedIn and clear mNativeCalls after this point and count on the bridge to
        // follow, so it has to work on the fixture's own members and be removed before they go.
        NativeBridge::setInstance(std::make_unique<testsupport::RecordingBridge>(mNativeCalls, mSignedIn));
        engine::WebView::setLaunchBrowser(false);
        engine::WebView::setBrowserLoadTime(0.0f);
        engine::WebView::clearOpenedAddresses();

        DatabaseHelper db;
        db.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
        db.createDBIfMissing(DatabaseHelper::RESUME_DB, 0);
        // Shared by the tests of the program, so it is reset here or the mode chosen in one test
        // would reach the next.
        mSharedGameData = GameData();
    }

    void TearDown() override {
        // Goes first, so that the screens are taken down while the bridge, the settings and the
        // resource paths they may use are still there.
        engine::Director::destroyInstance();
        NativeBridge::setInstance(nullptr);
        engine::UserDefault::destroyInstance();
        engine::WebView::setBrowserLoadTime(0.0f);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(mPreviousRoot);
        files.setSearchPaths(mPreviousSearchPaths);
        files.setSearchResolutionsOrder(mPreviousOrder);
        engine::setLogHook(mPreviousHook);
        engine::setLogToStderr(true);
        // Given an error code, remove_all reports a failure there instead of throwing, so a file
        // that cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    // Shows scene (replacing any running one at once) and lets it enter the stage.
    void show(engine::Scene* scene) {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        step(2);
    }

    // screen, once it is known to have been built: a screen that did not build (a broken layout,
    // a missing picture) fails the test with why, from the log, instead of crashing the program
    // when the test reaches for it, so the other tests still run and report.
    template <class T> T* built(T* screen, const std::string& what) {
        if (screen)
            return screen;
        std::string log;
        // Takes at most the last 8 lines: from index 3 of 11, from 0 of 5. The size is tested
        // before the subtraction because it is unsigned and 5 - 8 would wrap round.
        for (size_t i = mLog.size() > 8 ? mLog.size() - 8 : 0; i < mLog.size(); ++i)
            log += "\n  " + mLog[i];
        ADD_FAILURE() << what << " did not build; the log ends:" << log;
        // ADD_FAILURE() alone would let the test go on to use the null screen; the exception
        // leaves the test body, and the test framework catches it.
        throw std::runtime_error(what + " did not build");
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // Adding 0.5 rounds to the nearest frame: 0.97 seconds are 58.2 frames and give 58.
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
    template <class T = engine::Node> T* find(const std::string& name) const {
        engine::Scene* scene = running();
        return scene ? dynamic_cast<T*>(scene->findNodeByName(name)) : nullptr;
    }
    // The class of the screen on the stage (the first child of the running scene).
    std::string screenClass() const {
        engine::Scene* scene = running();
        if (!scene || scene->getChildren().empty())
            return scene ? scene->getClassName() : "";
        return scene->getChildren().front()->getClassName();
    }

    engine::Vec2 centreOf(const engine::Node* node) const {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void tapAt(const engine::Vec2& point) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::EventDispatcher::TouchPhase::BEGAN, 1, point);
        events->dispatchTouch(engine::EventDispatcher::TouchPhase::ENDED, 1, point);
        step(1);
    }
    void tap(const engine::Node* node) {
        // Leaves only tap(); the calling test is marked failed and goes on.
        ASSERT_NE(node, nullptr);
        tapAt(centreOf(node));
    }
    // The first menu item of the running scene bound to that selector.
    engine::MenuItem* itemFor(const std::string& selector) const {
        return running() ? findItem(running(), selector) : nullptr;
    }
    void backKey() {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(engine::KeyCode::KEY_BACK, true);
        events->dispatchKey(engine::KeyCode::KEY_BACK, false);
        step(1);
    }

    bool called(const std::string& method) const {
        return std::find(mNativeCalls.begin(), mNativeCalls.end(), method) != mNativeCalls.end();
    }
    bool logContains(const std::string& text) const {
        return std::any_of(mLog.begin(), mLog.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    int setting(const std::string& key) {
        return engine::UserDefault::getInstance().getIntegerForKey(key, -99);
    }
    void writeOverride(const std::string& name, const std::string& text) {
        std::ofstream(mDir / "override" / name) << text;
    }

    std::filesystem::path mDir;
    std::vector<std::string> mLog;
    std::vector<std::string> mNativeCalls;
    bool mSignedIn = false;

private:
    // Searches depth first, a node before its children. Hidden items are found too, so being found
    // does not mean being visible.
    static engine::MenuItem* findItem(engine::Node* node, const std::string& selector) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(node); item && item->getSelectorName() == selector)
            return item;
        for (engine::Node* child : node->getChildren()) {
            if (engine::MenuItem* found = findItem(child, selector))
                return found;
        }
        return nullptr;
    }

    engine::LogHook mPreviousHook;
    std::string mPreviousRoot;
    std::vector<std::string> mPreviousSearchPaths;
    std::vector<std::string> mPreviousOrder;
};

} // namespace menutest
