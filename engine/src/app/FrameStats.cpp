/*
 * Collects how long each frame kept the program busy and turns that into a text summary with
 * percentiles, CPU use and peak memory. enable() sets the path that switches recording on,
 * recordFrame() then fills two lists, and summary() reads them without changing them. writePhase()
 * writes the summary and clears the lists and clocks for the next phase, while write() leaves the
 * state as it is.
 */
#include "FrameStats.h"

#include "engine/Log.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine::detail {

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Milliseconds since this process started, by its start time in /proc (clock ticks since boot).
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or ')', so only the last
    // ')' marks its end. The fields after it split cleanly at spaces.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 of the file; the state (field 3) is the first after the name.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) {
        return -1;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double sinceBoot = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    // Start ticks count from boot, hence the boot clock above. At 100 ticks a second, start tick
    // 12345 is 123.45 s; read at 124.00 s since boot, the result is 550 ms.
    return (sinceBoot - double(startTicks) / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Nearest-rank percentile of an unsorted copy.
float percentile(std::vector<float> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    // With 10 values, 0.50 picks index 5 and 0.95 picks index 9 (9.5 cut down), the largest. The
    // min keeps a fraction of 1 inside the list.
    const size_t rank = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(rank), values.end());
    return values[rank];
}

std::string line(const char* key, double value) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.3f\n", key, value);
    return text;
}

void appendTimes(std::string& out, const char* prefix, const std::vector<float>& times) {
    const std::string p(prefix);
    out += line((p + "_p50_ms").c_str(), percentile(times, 0.50));
    out += line((p + "_p95_ms").c_str(), percentile(times, 0.95));
    out += line((p + "_max_ms").c_str(), times.empty() ? 0 : *std::max_element(times.begin(), times.end()));
}

} // namespace

FrameStats& FrameStats::getInstance() {
    static FrameStats stats;
    return stats;
}

void FrameStats::enable(const std::string& path) {
    mPath = path;
    mStart = Clock::now();
    mBusyMs.clear();
    mDrawnBusyMs.clear();
    mFirstDrawnMs = -1;
}

void FrameStats::recordFrame(Clock::time_point start, bool drawn) {
    if (mPath.empty()) {
        return;
    }
    const auto now = Clock::now();
    const float busy = std::chrono::duration<float, std::milli>(now - start).count();
    mBusyMs.push_back(busy);
    if (drawn) {
        mDrawnBusyMs.push_back(busy);
        // Negative means no drawn frame has been timed yet. msSinceProcessStart() gives -1 when it
        // fails, so the next drawn frame then tries again. writePhase() leaves both values alone,
        // so later phases still report the run's first drawn frame.
        if (mFirstDrawnMs < 0) {
            mFirstDrawnMs = msSinceProcessStart();
            mFirstDrawnAt = std::chrono::duration<double>(now.time_since_epoch()).count();
        }
    }
}

std::string FrameStats::summary() const {
    const double wall = std::chrono::duration<double>(Clock::now() - mStart).count();
    const double cpu = cpuSeconds() - mPhaseCpu;
    std::string out;
    out += line("frames", double(mBusyMs.size()));
    out += line("frames_drawn", double(mDrawnBusyMs.size()));
    appendTimes(out, "busy", mBusyMs);
    appendTimes(out, "drawn_busy", mDrawnBusyMs);
    out += line("first_drawn_ms", mFirstDrawnMs);
    out += line("first_drawn_at_s", mFirstDrawnAt);
    out += line("wall_s", wall);
    out += line("cpu_s", cpu);
    out += line("cpu_percent", wall > 0 ? 100.0 * cpu / wall : 0);
    out += line("peak_rss_mb", double(peakRssKb()) / 1024.0);
    return out;
}

bool FrameStats::writePhase(const std::string& path) {
    std::ofstream file(path, std::ios::trunc);
    file << summary();
    // The new phase starts even when the file could not be written, so those frames are not
    // carried over into the next one.
    mBusyMs.clear();
    mDrawnBusyMs.clear();
    mStart = Clock::now();
    mPhaseCpu = cpuSeconds();
    if (!file) {
        log("FrameStats: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

bool FrameStats::write() const {
    // Without a path from enable() there is nothing to write, which counts as success.
    if (mPath.empty()) {
        return true;
    }
    std::ofstream file(mPath, std::ios::trunc);
    file << summary();
    if (!file) {
        log("FrameStats: cannot write '%s'", mPath.c_str());
        return false;
    }
    return true;
}

} // namespace engine::detail
