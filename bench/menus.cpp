// Speed of the screens between levels and of the start-up.
//   BM_LevelClearedToNextLevel: from the level-cleared screen to the next level's first playable
//     frame, both page turns left out. Target: under 30 ms.
//   BM_LaunchToMainMenu: a whole first-launch headless run (word database copied, resume store
//     made) that opens on the main menu and runs its first frame, from process start to exit.
//     Target: under 500 ms.
//   BM_LaunchToMainMenuShot: the same, with the first frame drawn and written as a PNG.
// Run with --benchmark_repetitions=9 and read the medians.
#include "model/GameData.h"
#include "play/GameScene.h"
#include "results/LevelClearedScene.h"
#include "store/DatabaseHelper.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/WebView.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// POSIX leaves it to the program to declare this. It is handed to posix_spawn below, so the
// launched game inherits this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Linux keeps /proc/self/exe as a link to the running binary, so the result does not depend on the
// directory the benchmark is started from.
fs::path binDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path resourcesDir() {
    if (const char* dir = std::getenv("QUILLORY_RESOURCES"))
        return dir;
    return binDir() / "resources";
}

// The process id keeps simultaneous runs apart and the name keeps the benchmarks of one process
// apart. The library may call a benchmark function several times, so the path can recur within a
// process; wiping it first gives each call an empty directory.
fs::path scratch(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("quillory-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Points the game's shared singletons at the shipped resources and an empty writable directory.
// The paths are set before UserDefault is recreated and the databases are requested, so both steps
// run with the new writable path in place.
void setUpGame(const fs::path& writable) {
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string&) {});
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(resourcesDir().string());
    files.setSearchPaths({"", "Scenes"});
    files.setSearchResolutionsOrder({"Assets", "Assets/widescreen", "widescreen"});
    files.setWritablePath(writable.string() + "/");
    engine::UserDefault::destroyInstance();
    engine::UserDefault::getInstance().setFloatForKey("fontScaleX", 1920.0f / 1024.0f);
    engine::AudioEngine::configure(true);
    engine::WebView::setLaunchBrowser(false);
    DatabaseHelper db;
    db.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    db.createDBIfMissing(DatabaseHelper::RESUME_DB, 0);
}

void frame() {
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// Fills in the shared game data before building the results scene, with the used words equal to
// the word list so that the level counts as fully solved. The two frames let the scene change and
// first update happen here, outside the caller's timed part.
void showClearedLevel(int level) {
    mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
    mSharedGameData.setLevel(level);
    mSharedGameData.setNumStrikes(0);
    mSharedGameData.setInProgress(1);
    mSharedGameData.setLetterBank("BLANK");
    mSharedGameData.setWordList({"CAT", "ACT", "SCAT"});
    mSharedGameData.setUsedWordList({"CAT", "ACT", "SCAT"});
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* results = LevelClearedScene::scene(GameData::GameResults{});
    if (director->getRunningScene())
        director->replaceScene(results);
    else
        director->runWithScene(results);
    frame();
    frame();
}

void BM_LevelClearedToNextLevel(benchmark::State& state) {
    const fs::path writable = scratch("levels");
    setUpGame(writable);
    if (!fs::exists(resourcesDir() / "Scenes" / "LevelClearedScene.ccbi")) {
        state.SkipWithError("resources not built");
        return;
    }
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        showClearedLevel(level++);
        state.ResumeTiming();

        // The scene is replaced directly, with no transition wrapped around it. The frames pass a
        // fixed step and never wait for the clock, so the time measured is work done; ten of them
        // cover only about 0.17 s of game time.
        engine::Director::getInstance()->replaceScene(GameScene::scene());
        for (int i = 0; i < 10; ++i) {
            frame();
            if (GameScene::sharedScene() && GameScene::sharedScene()->isBankLoaded())
                break;
        }
        // The loop above also ends when its ten frames run out, so the condition is tested again
        // to tell that from success.
        if (!GameScene::sharedScene() || !GameScene::sharedScene()->isBankLoaded()) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the next level never became playable");
            break;
        }
    }
    // Dropping the director ends its scenes before their directory is deleted.
    engine::Director::destroyInstance();
    fs::remove_all(writable);
}
BENCHMARK(BM_LevelClearedToNextLevel)->Unit(benchmark::kMillisecond);

void launchToMainMenu(benchmark::State& state, bool shot) {
    const std::string program = (binDir() / "quillory").string();
    if (!fs::exists(program)) {
        state.SkipWithError("quillory not built");
        return;
    }
    const fs::path dir = scratch("launch");
    const std::string script = (dir / "first-frame.txt").string();
    // The stream is a temporary, so the script is flushed and closed at the end of the statement,
    // before any child reads it.
    if (shot)
        std::ofstream(script) << "shot " << (dir / "first.png").string() << "\n";
    else
        std::ofstream(script) << "wait 0.016\n";
    const std::string resources = resourcesDir().string();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every run is a first launch: the word database is copied and the resume store made.
        const std::string writable = (dir / std::to_string(run++)).string();
        fs::create_directories(writable);
        std::vector<std::string> args = {program,    "--headless", "--writable",  writable,
                                         "--script", script,       "--resources", resources};
        std::vector<char*> argv;
        // Iterating by reference matters: argv holds pointers into the strings of args, which must
        // stay alive and unchanged until the spawn. The list needs a closing null pointer.
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        // Descriptor 2 is redirected in the child only; this process keeps its own stderr for the
        // report.
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", 0, 0);
        state.ResumeTiming();

        pid_t pid = 0;
        int status = 0;
        // The order of the tests matters: pid is valid only after a successful spawn, and
        // WEXITSTATUS only after WIFEXITED. A child killed by a signal fails at WIFEXITED, one
        // that returns 1 at the last test. Waiting inside the timed part makes the figure run to
        // the child's exit.
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the headless run failed");
            break;
        }
        state.PauseTiming();
        posix_spawn_file_actions_destroy(&quiet);
        // The timer must be running again when the iteration ends, as the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}

void BM_LaunchToMainMenu(benchmark::State& state) {
    launchToMainMenu(state, false);
}
// Real time is used because the work happens in a child process while this one sleeps in waitpid,
// using next to no CPU time of its own.
BENCHMARK(BM_LaunchToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LaunchToMainMenuShot(benchmark::State& state) {
    launchToMainMenu(state, true);
}
BENCHMARK(BM_LaunchToMainMenuShot)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// This macro defines main, so it stands outside the unnamed namespace.
BENCHMARK_MAIN();
