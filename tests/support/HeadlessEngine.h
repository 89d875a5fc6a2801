/*
 * Each test works on a Director of its own, destroyed before the test as well as after it, so no
 * scene left by another test is still running. SetUp saves the shared FileUtils and log settings
 * before replacing them, and TearDown puts them back for the next test in the process. A test
 * writes its files under mDir, hands content to runScene, and then drives mainLoop by hand at a
 * sixtieth of a second a frame. Log lines gather in mLog, where logContains looks for a piece of
 * text.
 */
#pragma once

// Shared fixture of the engine-level tests: a clean Director on the virtual clock, resources in a
// scratch folder, and the log captured instead of printed.

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

class HeadlessEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::destroyInstance();
        engine::setLogToStderr(false);
        // The hook captures this fixture, so it has to be replaced before the fixture goes.
        // TearDown does so only after destroying the Director, and lines logged while that happens
        // still reach mLog.
        mPreviousHook = engine::setLogHook([this](const std::string& line) { mLog.push_back(line); });
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/quillory-engine-test-XXXXXX";
        mDir = mkdtemp(pattern);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        mPreviousRoot = files.getResourceRoot();
        mPreviousSearchPaths = files.getSearchPaths();
        mPreviousOrder = files.getSearchResolutionsOrder();
        files.setResourceRoot(mDir);
        files.setSearchPaths({mDir});
        files.setSearchResolutionsOrder({});
    }

    void TearDown() override {
        engine::Director::destroyInstance();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(mPreviousRoot);
        files.setSearchPaths(mPreviousSearchPaths);
        files.setSearchResolutionsOrder(mPreviousOrder);
        engine::setLogHook(mPreviousHook);
        engine::setLogToStderr(true);
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing out of TearDown.
        std::filesystem::remove_all(mDir, ignored);
    }

    // A plain picture of the given size in the scratch resources.
    void writePicture(const std::string& name, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 120, 40, 255));
        const std::string path = mDir + "/" + name;
        // The name may hold subfolders, which neither SDL_image nor a stream would create.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    void writeFile(const std::string& name, const std::string& text) {
        const std::string path = mDir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }

    // Runs the scene and lets it enter the stage.
    engine::Scene* runScene(engine::Node* content = nullptr) {
        engine::Scene* scene = engine::Scene::create();
        if (content)
            scene->addChild(content);
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
        return scene;
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // Adding a half rounds to the nearest frame: 4.5 seconds give 270, and 0.02 seconds give 1.2 +
    // 0.5, cut to 1.
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    void touch(engine::EventDispatcher::TouchPhase phase, const engine::Vec2& at, int id = 1) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, at);
    }
    // Both phases arrive with no frame between them.
    void tap(const engine::Vec2& at) {
        touch(engine::EventDispatcher::TouchPhase::BEGAN, at);
        touch(engine::EventDispatcher::TouchPhase::ENDED, at);
    }

    bool logContains(const std::string& text) const {
        for (const std::string& line : mLog) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string mDir;
    std::vector<std::string> mLog;

private:
    engine::LogHook mPreviousHook;
    std::string mPreviousRoot;
    std::vector<std::string> mPreviousSearchPaths;
    std::vector<std::string> mPreviousOrder;
};

} // namespace testsupport
