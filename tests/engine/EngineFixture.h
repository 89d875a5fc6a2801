/*
 * Wraps each test in a reset of the engine's process-wide singletons, since one test's scene,
 * settings or textures would otherwise leak into the next. SetUp redirects file lookup and the
 * log, the helpers then build scenes, files and frames on top of that, and TearDown puts the
 * shared state back. A derived SetUp must call this one before it uses a helper.
 */
#pragma once

// A clean engine per test: fresh Director on the virtual clock, a scratch folder as both
// resource root and writable area, and the log captured instead of printed.

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::setLogToStderr(false);
        // The hook holds this, so TearDown has to remove it before the object goes. The lock is
        // there because a line may be logged from another thread.
        engine::setLogHook([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mLogMutex);
            mLog.push_back(line);
        });
        // mkdtemp writes the unique name over the X letters, so it needs a writable array, not a
        // string literal.
        char pattern[] = "/tmp/quillory-core-test-XXXXXX";
        mDir = mkdtemp(pattern);
        mDir += "/";
        auto& files = engine::FileUtils::getInstance();
        mOldRoot = files.getResourceRoot();
        files.setResourceRoot(mDir + "res");
        files.setSearchPaths({""});
        files.setSearchResolutionsOrder({});
        files.setWritablePath(mDir + "writable");
        std::filesystem::create_directories(mDir + "res");
    }

    void TearDown() override {
        // Done while the hook is still set, so lines logged as the engine shuts down are captured
        // too.
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::AutoreleasePool::getInstance().clear();
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(mOldRoot);
        files.setSearchPaths({""});
        files.setWritablePath("");
        engine::setLogHook({});
        engine::setLogToStderr(true);
        // With an error code, remove_all reports a failure here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    engine::Director* director() { return engine::Director::getInstance(); }

    // Frames of the virtual clock.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The step is fixed, not measured, so 30 calls are half a second however slow the
            // machine is.
            director()->mainLoop(FRAME);
        }
    }

    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }

    void writeResource(const std::string& relative, const std::string& content) {
        const std::string path = mDir + "res/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(path, std::ios::binary) << content;
    }

    // Counts matching lines, so a line holding the text twice counts once.
    size_t logLinesContaining(const std::string& text) {
        std::lock_guard<std::mutex> lock(mLogMutex);
        return size_t(std::count_if(mLog.begin(), mLog.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::string mDir;
    std::string mOldRoot;
    std::mutex mLogMutex;
    std::vector<std::string> mLog;
};
