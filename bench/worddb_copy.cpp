// First launch: the game copies the shipped word database into the writable area (the same call
// the start-up makes), into a fresh writable area every time. Target: under 200 ms.
// Run with the median of the repetitions reported.
#include "store/DatabaseHelper.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path resourcesDir() {
    if (const char* dir = std::getenv("QUILLORY_RESOURCES")) {
        return dir;
    }
    // Benchmarks live in bin/ beside bin/resources.
    return fs::read_symlink("/proc/self/exe").parent_path() / "resources";
}

void BM_FirstLaunchCopy(benchmark::State& state) {
    const fs::path source = resourcesDir() / "Quillory4.mp3";
    if (!fs::exists(source)) {
        state.SkipWithError("shipped word database not built");
        return;
    }
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string&) {});
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(resourcesDir().string());
    files.setSearchPaths({""});
    const fs::path root = fs::temp_directory_path() / ("worddb-copy-" + std::to_string(::getpid()));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path writable = root / std::to_string(run++);
        fs::create_directories(writable);
        files.setWritablePath(writable.string() + "/");
        state.ResumeTiming();

        DatabaseHelper helper;
        helper.createDBIfMissing(DatabaseHelper::WORD_DB, DatabaseHelper::currentPlatform());

        state.PauseTiming();
        if (!fs::exists(writable / "Quillory4.mp3")) {
            state.SkipWithError("the game made no copy");
            break;
        }
        fs::remove_all(writable);
        state.ResumeTiming();
    }
    fs::remove_all(root);
    state.counters["bytes"] = static_cast<double>(fs::file_size(source));
}

} // namespace

BENCHMARK(BM_FirstLaunchCopy)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
