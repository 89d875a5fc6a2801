// First launch: the shipped word database is read whole and written into the writable area.
// Target: under 200 ms. Run with the median of the repetitions reported.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path shippedDatabase() {
    if (const char* dir = std::getenv("QUILLORY_RESOURCES")) {
        return fs::path(dir) / "Quillory4.mp3";
    }
    // Benchmarks live in bin/ beside bin/resources.
    return fs::read_symlink("/proc/self/exe").parent_path() / "resources" / "Quillory4.mp3";
}

std::vector<unsigned char> readWhole(const fs::path& path) {
    std::vector<unsigned char> data;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        std::fseek(in, 0, SEEK_END);
        data.resize(static_cast<std::size_t>(std::ftell(in)));
        std::fseek(in, 0, SEEK_SET);
        data.resize(std::fread(data.data(), 1, data.size(), in));
        std::fclose(in);
    }
    return data;
}

bool writeWhole(const fs::path& path, const std::vector<unsigned char>& data) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), out) == data.size();
    return std::fclose(out) == 0 && written;
}

void BM_FirstLaunchCopy(benchmark::State& state) {
    const fs::path source = shippedDatabase();
    if (!fs::exists(source)) {
        state.SkipWithError("shipped word database not built");
        return;
    }
    const fs::path root = fs::temp_directory_path() / ("worddb-copy-" + std::to_string(::getpid()));
    std::size_t bytes = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path writable = root / std::to_string(run++);
        fs::create_directories(writable);
        state.ResumeTiming();

        const auto data = readWhole(source);
        if (data.empty() || !writeWhole(writable / "Quillory4.mp3", data)) {
            state.SkipWithError("copy failed");
            break;
        }
        bytes = data.size();

        state.PauseTiming();
        fs::remove_all(writable);
        state.ResumeTiming();
    }
    fs::remove_all(root);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

} // namespace

BENCHMARK(BM_FirstLaunchCopy)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
