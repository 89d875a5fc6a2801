// Timers and actions under the virtual clock: exact to the frame.

#include "EngineFixture.h"

#include "app/FrameLoop.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/View.h"

#include <chrono>
#include <cmath>
#include <functional>

using namespace engine;

namespace {
// Schedules timers and runs actions on a scene, advances the virtual clock by frames of 1/60 s and
// checks in which frame things happen. Durations turn into frame counts, so a test can stop one
// frame before an event and see it come with the next. Timer callbacks may schedule, unschedule or
// start actions while the scheduler is running, and the tests fix which frame such changes count
// from. The last test leaves the virtual clock and measures real time, so its limits are loose.
class TimeTest : public EngineFixture {};
} // namespace

TEST_F(TimeTest, RepeatingTimerFiresOncePerSimulatedSecond) {
    Scene* scene = runScene();
    int fired = 0;
    scene->schedule(
        [&](float dt) {
            ++fired;
            // dt is the time since the timer last fired, not the length of the frame.
            EXPECT_NEAR(dt, 1.0f, 1e-3f);
        },
        1.0f, "tick");
    for (int frame = 1; frame <= 600; ++frame) {
        step();
        // Whole division gives the expected count: 0 at frame 59, 1 at 60, 10 at 600. Checking
        // each frame catches rounding that would make a later second come a frame early or late.
        ASSERT_EQ(fired, frame / 60) << "frame " << frame;
    }
}

TEST_F(TimeTest, OneShotRepeatAndDelayCounts) {
    Scene* scene = runScene();
    int once = 0, repeated = 0, delayed = 0;
    scene->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    // The 2 counts the repeats after the first run, which makes three runs.
    scene->schedule([&](float) { ++repeated; }, 0.25f, 2, 0.0f, "three times");
    scene->schedule([&](float) { ++delayed; }, 1.0f, REPEAT_FOREVER, 2.0f, "late");
    // 29 frames are just short of 0.5 s, and the next one reaches it. The 300 after that bring the
    // clock to 5.5 s.
    step(29);
    EXPECT_EQ(once, 0);
    step(1);
    EXPECT_EQ(once, 1);
    step(300);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(scene->isScheduled("once"));
    EXPECT_EQ(repeated, 3);
    // First run after the 2 s delay, then one per second: 2, 3, 4, 5 s.
    EXPECT_EQ(delayed, 4);
}

TEST_F(TimeTest, PausedTargetAndUnscheduleFromOwnCallback) {
    Scene* scene = runScene();
    int ticks = 0, selfStopping = 0;
    scene->schedule([&](float) { ++ticks; }, 0.0f, "every frame");
    // The timer removes itself while its callback is running, so the scheduler has to cope with
    // its list changing under it and keep the callback alive until it returns.
    scene->schedule(
        [&](float) {
            ++selfStopping;
            scene->unschedule("self");
        },
        0.1f, "self");
    step(10);
    EXPECT_EQ(ticks, 10);
    scene->pause();
    step(10);
    // Paused frames are neither counted now nor made up for after resume, so the total below is 20
    // and not 30.
    EXPECT_EQ(ticks, 10);
    scene->resume();
    step(10);
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(selfStopping, 1);
}

TEST_F(TimeTest, TimerScheduledInsideACallbackStartsCountingNextFrame) {
    Scene* scene = runScene();
    int inner = 0;
    double innerAt = 0;
    scene->scheduleOnce(
        [&](float) {
            scene->scheduleOnce(
                [&](float) {
                    ++inner;
                    // The outer timer fires at frame 60 and the inner one has to fire at frame
                    // 120, at 2.0 s. If it also counted the frame it was made in, it would fire at
                    // 119, about 1.983 s.
                    innerAt = director()->getTotalTime();
                },
                1.0f, "inner");
        },
        1.0f, "outer");
    step(180);
    EXPECT_EQ(inner, 1);
    EXPECT_NEAR(innerAt, 2.0, 1e-4);
}

TEST_F(TimeTest, FadeOfThreeQuartersOfASecondEndsAtThatFrame) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(FadeOut::create(0.75f));
    // 0.75 s is 45 frames, so after 44 the node is still faintly visible and the action still
    // runs.
    step(44);
    EXPECT_GT(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(TimeTest, ActionStartedByATimerRunsItsFullDuration) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    double endedAt = 0;
    scene->scheduleOnce(
        [&](float) {
            // Started in frame 60 by a timer, the move takes its first step in frame 61 and ends
            // in frame 90, at 1.5 s. A step already taken in frame 60 would end it one frame
            // early.
            node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), CallFunc::create([&] {
                                                 endedAt = director()->getTotalTime();
                                             })));
        },
        1.0f, "start");
    step(120);
    EXPECT_NEAR(endedAt, 1.5, 1e-4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(TimeTest, SequenceSpawnAndCallbackOrder) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::string> order;
    auto mark = [&](const std::string& what) {
        // what is copied because the callback runs long after mark has returned; order outlives
        // the steps and is taken by reference.
        return CallFunc::create([&order, what, this] {
            order.push_back(what + "@" + std::to_string(std::lround(director()->getTotalTime() * 60)));
        });
    };
    // Callbacks take no time, so a and b share frame 30 with the end of the delay. The spawn
    // starts there: mid comes 15 frames later at 45, and end waits for the longer branch, 60
    // frames, until 90.
    node->runAction(Sequence::create(mark("start"), DelayTime::create(0.5f), mark("a"), mark("b"),
                                     Spawn::create(MoveTo::create(1.0f, Vec2(60, 0)),
                                                   Sequence::create(DelayTime::create(0.25f), mark("mid"))),
                                     mark("end")));
    step(120);
    const std::vector<std::string> expected = {"start@1", "a@30", "b@30", "mid@45", "end@90"};
    EXPECT_EQ(order, expected);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(TimeTest, RepeatRepeatForeverAndStopByTag) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })), 3));
    Action* spin = RepeatForever::create(RotateBy::create(1.0f, 90.0f));
    // The tag is how the endless action is found again below, as it would not end by itself.
    spin->setTag(7);
    node->runAction(spin);
    step(300);
    EXPECT_EQ(calls, 3);
    // Five seconds at 90 degrees each make 450, a full turn and 90; both sides are reduced so that
    // whole turns do not matter.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), std::fmod(5 * 90.0f, 360.0f), 0.01f);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(TimeTest, ActionsOnARemovedNodeStopAndDoNotCrash) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int after = 0;
    // RemoveSelf takes the node out in the middle of its own sequence, so the sequence is cleaned
    // up while it is being stepped and must not go on to the callback. The node is not used after
    // this.
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    step(30);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(after, 0); // the removal cleaned the node up, its sequence with it
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

// Each interval action halfway through (30 frames of 1 s) and at its end, read off the node;
// fades and tints start from the node's current value.
TEST_F(TimeTest, IntervalActionsReachHalfwayAndTheirEnd) {
    struct Case {
        const char* what;
        // A function rather than a ready action, because each case runs under a new Director and
        // needs its action made there.
        std::function<FiniteTimeAction*()> make;
        std::function<float(Node*)> read;
        float halfway, end;
    };
    // The values follow from the start state set in the loop. MoveBy goes from 10 by 100 to 110,
    // with 60 halfway; ScaleBy multiplies, so 2 becomes 6, with 4 halfway; RotateBy goes from 10
    // to -80, with -35 halfway.
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(1, Vec2(100, 0)); }, [](Node* n) { return n->getPositionX(); },
         60, 110},
        {"MoveTo", [] { return MoveTo::create(1, Vec2(0, 50)); }, [](Node* n) { return n->getPositionY(); },
         35, 50},
        {"ScaleTo", [] { return ScaleTo::create(1, 3); }, [](Node* n) { return n->getScaleX(); }, 2.5f, 3},
        {"ScaleBy", [] { return ScaleBy::create(1, 3); }, [](Node* n) { return n->getScaleY(); }, 4, 6},
        {"RotateTo", [] { return RotateTo::create(1, 90); }, [](Node* n) { return n->getRotation(); }, 50,
         90},
        {"RotateBy", [] { return RotateBy::create(1, -90); }, [](Node* n) { return n->getRotation(); }, -35,
         -80},
        {"FadeTo", [] { return FadeTo::create(1, 55); }, [](Node* n) { return float(n->getOpacity()); }, 105,
         55},
        {"FadeIn", [] { return FadeIn::create(1); }, [](Node* n) { return float(n->getOpacity()); }, 205,
         255},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node* n) { return float(n->getOpacity()); }, 77.5f,
         0},
        {"TintTo", [] { return TintTo::create(1, 0, 100, 255); },
         [](Node* n) { return float(n->getColor().g); }, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = runScene();
        Node* node = Node::create();
        // Starting away from zero tells relative actions from absolute ones: from 0, moving by 100
        // and moving to 100 would look the same.
        node->setPosition(Vec2(10, 20));
        node->setScale(2);
        node->setRotation(10);
        node->setOpacity(155);
        node->setColor(Color3B(255, 200, 0));
        scene->addChild(node);
        node->runAction(c.make());
        step(30); // it moves on the frame it starts in
        // Opacity and colour are whole numbers, so a halfway value such as 77.5 can only be met
        // roughly.
        EXPECT_NEAR(c.read(node), c.halfway, 1.5f);
        step(30);
        EXPECT_NEAR(c.read(node), c.end, 0.01f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // Takes the scene and node with it, so the next case starts with a new clock and no
        // actions left over.
        Director::destroyInstance();
    }
}

TEST_F(TimeTest, AnimateShowsEachFrameForItsDelayAndCanRestoreTheFirst) {
    Scene* scene = runScene();
    Sprite* sprite = Sprite::create("start.png");
    scene->addChild(sprite);
    Animation* animation = Animation::create({"a.png", "b.png", "c.png"}, 0.25f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    std::vector<std::string> shown;
    // Three images of 0.25 s take 45 frames; the remaining 15 leave time for the first image to
    // come back.
    for (int frame = 0; frame < 60; ++frame) {
        step();
        // Notes only changes, so the list shows the order of the images and not how long each was
        // up.
        if (shown.empty() || shown.back() != sprite->getImageName()) {
            shown.push_back(sprite->getImageName());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a.png", "b.png", "c.png", "start.png"}));
}

// A window's real-time frames: with nothing moving the loop sleeps until the next timer, which
// still fires on time and sees the whole wait; an action runs every frame.
TEST_F(TimeTest, RealTimeFramesSleepUntilTheNextTimerWhenNothingMoves) {
    // runFrame below is handed this view, so it has to be set first.
    director()->setOpenGLView(View::create("test"));
    Scene* scene = runScene();
    std::vector<double> fired;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    float seen = 0;
    scene->schedule(
        [&](float dt) {
            fired.push_back(since());
            seen = dt;
        },
        0.3f, "tick");
    detail::RealTimeFrames frames;
    int count = 0;
    // Half a second holds the timer's run at 0.3 s but not the next at 0.6 s, hence exactly one
    // entry.
    while (since() < 0.5) {
        frames.runFrame(*director(), *director()->getOpenGLView());
        ++count;
    }
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0], 0.29);
    // The timer gets the whole time slept, not the length of one frame.
    EXPECT_NEAR(seen, 0.3f, 0.05f);
    // At 60 frames a second the loop would have run about 30 times.
    EXPECT_LT(count, 8) << "frames run with nothing to do";

    Node* moving = Node::create();
    scene->addChild(moving);
    // Lasts 10 s, so it cannot end within the 0.2 s measured. The full rate would give 12 frames,
    // and asking for more than 6 leaves room for a slow machine.
    moving->runAction(MoveBy::create(10, Vec2(100, 0)));
    count = 0;
    const double busyFrom = since();
    while (since() < busyFrom + 0.2) {
        frames.runFrame(*director(), *director()->getOpenGLView());
        ++count;
    }
    EXPECT_GT(count, 6) << "an action needs every frame";

    // Only an endless flash: every other frame.
    moving->stopAllActions();
    moving->runAction(
        RepeatForever::create(Sequence::create({FadeTo::create(0.5f, 60), FadeTo::create(0.5f, 255)})));
    count = 0;
    const double ambientFrom = since();
    while (since() < ambientFrom + 0.4) {
        frames.runFrame(*director(), *director()->getOpenGLView());
        ++count;
    }
    // Half rate gives about 12 frames in 0.4 s. The two limits tell that from a loop that sleeps
    // through the flash and from one at the full rate.
    EXPECT_GT(count, 5) << "endless motion still moves";
    EXPECT_LT(count, 17) << "endless motion alone at half the frame rate (24 frames at the full rate)";
}
