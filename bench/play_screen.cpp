// The play screen on the shipped word database: from replaceScene of a new screen to the first
// frame with its tiles shown, and one frame's update of a running level.

#include "DatabaseHelper.h"
#include "GameData.h"
#include "GameScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/View.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

class PlayScreenBench {
public:
    PlayScreenBench() {
        engine::setLogToStderr(false);
        engine::setLogHook([](const std::string&) {});
        const char* resources = std::getenv("QUILLORY_RESOURCES");
        const std::string root = resources ? resources : "bin/resources";
        mWritable =
            std::filesystem::temp_directory_path() / ("quillory-bench-play-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mWritable);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(root);
        files.setSearchPaths({root, root + "/Scenes"});
        files.setSearchResolutionsOrder({"Assets", "Assets/widescreen", "widescreen"});
        files.setWritablePath(mWritable.string() + "/");
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", true);
        DatabaseHelper helper;
        helper.createDBIfMissing(DatabaseHelper::WORD_DB, DatabaseHelper::currentPlatform());
        helper.createDBIfMissing(DatabaseHelper::RESUME_DB, DatabaseHelper::currentPlatform());
        engine::Director::destroyInstance();
        mView = engine::View::create("Quillory");
        mView->setFrameSize(1080, 1920);
        mView->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(mView);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        GameScene::registerScreen();
    }
    ~PlayScreenBench() {
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(mWritable, ignored);
    }

    // A new solo game each time, as the main menu starts one.
    static bool tilesShown() {
        GameScene* screen = GameScene::sharedScene();
        return screen && screen->isRunning() && screen->getLetterBank().getSize() == GameScene::NUM_TILES &&
               screen->getTile(0)->getTileImage() &&
               screen->getTile(0)->getTileImage()->isEffectivelyVisible();
    }

private:
    std::filesystem::path mWritable;
    engine::RefPtr<engine::View> mView;
};

void BM_ReplaceSceneToTilesShown(benchmark::State& state) {
    PlayScreenBench bench;
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        mSharedGameData = GameData();
        director->replaceScene(GameScene::scene(nullptr));
        int frames = 0;
        do {
            director->mainLoop(1.0f / 60.0f);
        } while (!PlayScreenBench::tilesShown() && ++frames < 10);
        if (!PlayScreenBench::tilesShown())
            state.SkipWithError("the tiles never showed");
    }
}
BENCHMARK(BM_ReplaceSceneToTilesShown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RunningLevelFrame(benchmark::State& state) {
    PlayScreenBench bench;
    engine::Director* director = engine::Director::getInstance();
    mSharedGameData = GameData();
    director->replaceScene(GameScene::scene(nullptr));
    director->mainLoop(1.0f / 60.0f);
    if (!PlayScreenBench::tilesShown()) {
        state.SkipWithError("the level did not start");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        // Keep the level running: start again well before the clock runs out.
        if (++frame == 50 * 60) {
            state.PauseTiming();
            frame = 0;
            mSharedGameData = GameData();
            director->replaceScene(GameScene::scene(nullptr));
            director->mainLoop(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    // Seconds left on the clock at the end: proof that the level was running meanwhile.
    GameScene* screen = GameScene::sharedScene();
    state.counters["clock"] = screen ? screen->getTimeRemaining() : -1;
}
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// stdout carries the rows the bank loading echoes, so the figures go to stderr.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::freopen("/dev/null", "w", stdout);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
