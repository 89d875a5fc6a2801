// The game's main loop as the tournament loop: work runs at the start of a later frame on the
// engine's clock, never inside the call that queued it, and nothing of a loop that is gone runs.

#include "EngineTournamentLoop.h"

#include "engine/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class EngineTournamentLoopTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::destroyInstance(); }
    void TearDown() override { engine::Director::destroyInstance(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    std::vector<std::string> ran;
};

TEST_F(EngineTournamentLoopTest, WorkAndTimersRunOnLaterFramesByTheEnginesClock) {
    EngineTournamentLoop loop;
    loop.post([&] {
        ran.push_back("posted");
        // Queued while the loop runs: the next frame, so two sides answering each other never
        // spin inside one frame.
        loop.post([&] { ran.push_back("answer"); });
    });
    loop.after(1s, [&] { ran.push_back("timer"); });
    const auto cancelled = loop.after(500ms, [&] { ran.push_back("cancelled"); });
    loop.cancel(cancelled);
    EXPECT_TRUE(ran.empty()) << "nothing inside the call that queued it";
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted"}));
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "answer"}));
    frames(57); // 59 frames: just short of a second
    EXPECT_EQ(ran.size(), 2u);
    frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "answer", "timer"}));
    EXPECT_NEAR(std::chrono::duration<double>(loop.now().time_since_epoch()).count(),
                engine::Director::getInstance()->getTotalTime(), 1e-6);
}

TEST_F(EngineTournamentLoopTest, AStoppedOrDestroyedLoopRunsNothingMore) {
    auto loop = std::make_unique<EngineTournamentLoop>();
    loop->post([&] { ran.push_back("before"); });
    loop->stop([&] { ran.push_back("last"); });
    loop->post([&] { ran.push_back("after stop"); });
    frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "last"})) << "what was queued, then the last";

    auto gone = std::make_unique<EngineTournamentLoop>();
    gone->after(0ms, [&] { ran.push_back("gone"); });
    gone.reset(); // its frame callback is already queued with the engine
    frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "last"}));
}

} // namespace
