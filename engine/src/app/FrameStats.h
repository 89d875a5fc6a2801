#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace engine::detail {

// Busy time of every frame of a run and the process's CPU, written at exit for --frame-stats.
// first_drawn_ms counts from the process's start (its start time in /proc, 10 ms steps);
// first_drawn_at_s is the same moment on the monotonic clock, for a parent that timed its fork.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    static FrameStats& getInstance();
    // Starts recording (the run's start counts from here); without it nothing is kept.
    void enable(const std::string& path);
    bool isEnabled() const { return !mPath.empty(); }
    // One frame: busy from start to now; drawn when it painted the screen.
    void recordFrame(Clock::time_point start, bool drawn);
    // Writes the summary to the path given to enable(); false (logged) when it cannot.
    bool write() const;
    // The summary as "key value" lines.
    std::string summary() const;
    // Writes the frames so far to path and starts a new phase (frames, CPU, wall time).
    bool writePhase(const std::string& path);

private:
    std::string mPath;
    Clock::time_point mStart;
    std::vector<float> mBusyMs;
    std::vector<float> mDrawnBusyMs;
    double mFirstDrawnMs = -1;
    double mFirstDrawnAt = -1;
    double mPhaseCpu = 0;
};

} // namespace engine::detail
