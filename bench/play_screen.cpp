// The play screen on the shipped word database, every frame drawn at 1080x1920 as a window draws
// it: START (the screen built and the page turn begun) to its first drawn frame, cold (no picture
// decoded yet), and on to the frame with its tiles shown; one frame of a running level; a
// power-up's effect from the touch on its tile to the frame that shows it.

#include "model/GameData.h"
#include "model/Word.h"
#include "play/GameScene.h"
#include "play/PlayMotion.h"
#include "powerups/PowerUps.h"
#include "store/DatabaseHelper.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/TransitionPageTurn.h"
#include "engine/UserDefault.h"
#include "engine/View.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

class PlayScreenBench {
public:
    PlayScreenBench() {
        engine::setLogToStderr(false);
        engine::setLogHook([](const std::string&) {});
        const char* resources = std::getenv("QUILLORY_RESOURCES");
        // Benchmarks live in bin/ beside bin/resources, wherever they are run from.
        const std::string root =
            resources
                ? resources
                : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "resources").string();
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

void frame() {
    engine::Director* director = engine::Director::getInstance();
    director->mainLoop(1.0f / 60.0f);
    director->drawScene();
}

// Arg decode_ahead 1: pictures decode on a background thread as they are named, as in a window;
// 0: each decodes on the main thread at its first draw.
void BM_StartToFirstFrameCold(benchmark::State& state) {
    PlayScreenBench bench;
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.setDecodeAhead(state.range(0) != 0);
    std::set<std::string> banks;
    double toTiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->replaceScene(engine::Scene::create());
        frame();
        frame();
        cache.removeAllTextures();
        mSharedGameData = GameData();
        mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
        state.ResumeTiming();

        // START: the handler builds the screen and begins the page turn; the next frame enters it
        // and draws the turn's first frame.
        const auto start = std::chrono::steady_clock::now();
        director->replaceScene(engine::TransitionPageTurn::create(0.5f, GameScene::scene(nullptr), false));
        frame();

        state.PauseTiming();
        int frames = 0;
        while (!PlayScreenBench::tilesShown() && ++frames < 120)
            frame();
        toTiles +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!PlayScreenBench::tilesShown()) {
            state.SkipWithError("the tiles never showed");
            break;
        }
        banks.insert(mSharedGameData.getLetterBank());
        state.ResumeTiming();
    }
    cache.setDecodeAhead(false);
    // One bank per iteration shows that each one began a new game (the least-used bank).
    state.counters["banks"] = double(banks.size());
    state.counters["to_tiles_ms"] = benchmark::Counter(toTiles, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstFrameCold)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"decode_ahead"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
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
        director->drawScene();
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

// A level whose clock stands still, so that no number of runs reaches its end.
GameScene* startStillLevel() {
    mSharedGameData = GameData();
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(GameScene::scene(nullptr));
    for (int i = 0; i < 3; ++i)
        frame();
    GameScene* screen = GameScene::sharedScene();
    if (screen)
        screen->pauseTimer();
    return screen;
}

void tapNode(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(engine::EventDispatcher::TouchPhase::BEGAN, 1, at);
    events->dispatchTouch(engine::EventDispatcher::TouchPhase::ENDED, 1, at);
}

// Lets the bus finish its trip and gives the tiles back, as a confirmed word does.
void settlePowerUps(GameScene& screen) {
    while (screen.getPowerUps().getCarrier().isBusy())
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    PowerUps& powerUps = screen.getPowerUps();
    powerUps.resetHintTile();
    powerUps.resetTutorTile();
    powerUps.resetShuffleTile();
    screen.letterBank().reset();
    screen.letterBank().setHintCount(0);
    screen.consumables().setNumberAvailable(Consumables::HINT, 10);
    screen.consumables().setNumberAvailable(Consumables::SHUFFLE, 10);
}

void BM_HintTouchToFrame(benchmark::State& state) {
    PlayScreenBench bench;
    GameScene* screen = startStillLevel();
    engine::Node* tile = screen ? screen->getBoundNode("hintTile") : nullptr;
    if (!tile) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        settlePowerUps(*screen);
        state.ResumeTiming();
        tapNode(tile);
        frame();
    }
    if (screen->consumables().getNumberAvailable(Consumables::HINT) != 9)
        state.SkipWithError("the hint was not used");
}
BENCHMARK(BM_HintTouchToFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The shuffle's effect is the bus's last step: the bank reordered and its tiles rebuilt, then the
// frame that shows them.
void BM_ShuffleEffectToFrame(benchmark::State& state) {
    PlayScreenBench bench;
    GameScene* screen = startStillLevel();
    if (!screen) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        settlePowerUps(*screen);
        state.ResumeTiming();
        screen->getPowerUps().performShuffle();
        frame();
    }
}
BENCHMARK(BM_ShuffleEffectToFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Frames drawn while feedback motion runs on a still level, each motion started again as soon
// as the last has ended: 0 the all-words confetti, 1 a found word (its tile's bounce, its flight
// to the notepad, the score counting), 2 a refused word's copy shaking.
void BM_FeedbackMotionFrame(benchmark::State& state) {
    PlayScreenBench bench;
    GameScene* screen = startStillLevel();
    engine::Label* slot = screen ? dynamic_cast<engine::Label*>(screen->getBoundNode("word1")) : nullptr;
    engine::Label* score = screen ? dynamic_cast<engine::Label*>(screen->getBoundNode("p1Score")) : nullptr;
    if (!slot || !score) {
        state.SkipWithError("the level did not start");
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    slot->setString("PLANETS");
    slot->setVisible(true);
    score->setString("6500");
    Letter* tile = screen->getTile(0);
    const int kind = int(state.range(0));
    Word refused;
    for (int i = 0; i < 3; ++i)
        refused.add(screen->getTile(i));
    int motions = 0;
    int frames = 0;
    for (auto _ : state) {
        // The longest (the confetti) lasts 1.6 s: a new one every 100 frames.
        if (frames++ % 100 == 0) {
            ++motions;
            if (kind == 0) {
                PlayMotion::burstForLevelBonus(screen, engine::Vec2(visible.width / 2, visible.height * 0.6f), 27,
                                               unsigned(motions));
            } else if (kind == 1) {
                PlayMotion::pressTile(tile->getTileImage());
                PlayMotion::flyWordToSlot(slot, screen->getBoundNode("letterBox"));
                PlayMotion::countScore(score, 1500);
            } else {
                PlayMotion::shakeRefusedWord(refused);
            }
        }
        frame();
    }
    state.counters["motions"] = motions;
}
BENCHMARK(BM_FeedbackMotionFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"kind"})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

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
