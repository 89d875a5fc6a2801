// Letter-bank loading on the shipped word database: the solo selection with its row callbacks and
// the usage-count read, the versus load by position, and the usage update after a level.
// Targets: load under 5 ms, update under 0.1 ms. Report the medians of the repetitions.
#include "store/DatabaseHelper.h"
#include "store/WordDatabase.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path resourceDir() {
    if (const char* dir = std::getenv("QUILLORY_RESOURCES")) {
        return dir;
    }
    return fs::read_symlink("/proc/self/exe").parent_path() / "resources";
}

// A writable area holding a fresh first-launch copy of the shipped database.
class BenchArea {
public:
    BenchArea() {
        mRoot = fs::temp_directory_path() / ("bank-selection-" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
        engine::setLogToStderr(false);
        engine::setLogHook([](const std::string&) {});
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setWritablePath(mRoot.string() + "/");
        files.setSearchPaths({resourceDir().string() + "/"});
        DatabaseHelper launcher;
        launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
        mReady = mDb.openDB(DatabaseHelper::WORD_DB) == 0;
    }
    ~BenchArea() {
        mDb.closeDB(DatabaseHelper::WORD_DB);
        fs::remove_all(mRoot);
    }
    bool ready() const { return mReady && fs::exists(resourceDir() / "Quillory4.mp3"); }
    DatabaseHelper& db() { return mDb; }

private:
    fs::path mRoot;
    DatabaseHelper mDb;
    bool mReady = false;
};

WordDatabase::BankRows loadBank(DatabaseHelper& db, int offset, int difficulty = 0) {
    WordDatabase::BankRows rows;
    WordDatabase::selectLetterBank(
        db, offset,
        [&rows](int columns, char** values, char** names) {
            rows.acceptRow(columns, values, names);
            return 0;
        },
        difficulty);
    int timesUsed = 0;
    WordDatabase::readTimesUsed(db, rows.letters, timesUsed);
    return rows;
}

void BM_SoloBankSelectionAndLoad(benchmark::State& state) {
    BenchArea area;
    if (!area.ready()) {
        state.SkipWithError("shipped word database not built");
        return;
    }
    size_t words = 0;
    int difficulty = 0;
    for (auto _ : state) {
        // As the play screen asks: the difficulty the level wants, here each of 1 to 10 in turn.
        difficulty = difficulty % 10 + 1;
        const WordDatabase::BankRows rows = loadBank(area.db(), -1, difficulty);
        words += rows.words.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["words/bank"] =
        benchmark::Counter(static_cast<double>(words), benchmark::Counter::kAvgIterations);
}

void BM_VersusBankLoad(benchmark::State& state) {
    BenchArea area;
    if (!area.ready()) {
        state.SkipWithError("shipped word database not built");
        return;
    }
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 2477) % WordDatabase::VERSUS_BANK_COUNT;
        benchmark::DoNotOptimize(loadBank(area.db(), offset));
    }
}

void BM_TimesUsedUpdate(benchmark::State& state) {
    BenchArea area;
    if (!area.ready()) {
        state.SkipWithError("shipped word database not built");
        return;
    }
    const std::string letters = loadBank(area.db(), 0).letters;
    int timesUsed = 0;
    for (auto _ : state) {
        WordDatabase::markLetterComboAsUsed(area.db(), letters, timesUsed++);
    }
}

} // namespace

BENCHMARK(BM_SoloBankSelectionAndLoad)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VersusBankLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TimesUsedUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
