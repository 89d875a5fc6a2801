// Feedback motion on the virtual clock: the press bounce, the shake, the count-up and the burst
// end exactly where they started (or at their target), give way at once when the player acts,
// and leave nothing that keeps a frame busy once they are over.

#include "EngineFixture.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Burst.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {
// Plays feedback actions on nodes of a running scene and advances the virtual clock by whole
// frames of 1/60 s. The tests stop one frame short of an action's end, look at the motion so far,
// then take the last step and check the final state. Others cut motion short through a touch, a
// key press or a direct call, which has to bring skippable actions to their end state and run
// their end callbacks inside that same call. Nodes belong to the scene, so a raw pointer is good
// only while its node stays there.
class MotionTest : public EngineFixture {
protected:
    Node* addNode(Scene* scene) {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};
} // namespace

TEST_F(MotionTest, PulseSwellsDipsAndSettlesOnTheScaleItStartedFrom) {
    Scene* scene = runScene();
    Node* tile = addNode(scene);
    tile->setScale(0.8f, 0.6f); // a tile scaled by the layout
    tile->runAction(Pulse::create(0.3f, 1.2f));
    float highest = 0, lowest = 10;
    // 0.3 s is 18 frames: the loop takes 17 of them, and the step after it has to land on the
    // starting scale.
    for (int frame = 0; frame < 17; ++frame) {
        step();
        highest = std::max(highest, tile->getScaleX() / 0.8f);
        lowest = std::min(lowest, tile->getScaleX() / 0.8f);
        // Dividing by the starting scales leaves the pulse's own factor, which must be the same on
        // both axes. At a factor of 1.2 the tile stands at 0.96 by 0.72.
        EXPECT_FLOAT_EQ(tile->getScaleY() / 0.6f, tile->getScaleX() / 0.8f) << "frame " << frame;
    }
    EXPECT_NEAR(highest, 1.2f, 0.01f);
    EXPECT_LT(lowest, 0.99f); // the spring's one dip
    EXPECT_GT(lowest, 0.9f);
    step();
    // Compared exactly, because a small error left by each pulse would add up on a tile that is
    // pressed again and again.
    EXPECT_EQ(tile->getScaleX(), 0.8f);
    EXPECT_EQ(tile->getScaleY(), 0.6f);
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0u);
}

TEST_F(MotionTest, ShakeSwingsBothWaysAndEndsWhereItStartedKeepingOtherMoves) {
    Scene* scene = runScene();
    Node* word = addNode(scene);
    word->setPosition(301, 500);
    word->runAction(Shake::create(0.4f, 20, 4));
    // Both actions change the position of one node in the same frames, so the shake may only add
    // its offset and take it back. Writing back a remembered start position would undo the climb
    // from 500 to 560.
    word->runAction(MoveBy::create(0.4f, Vec2(0, 60)));
    float left = 0, right = 0;
    // 0.4 s is 24 frames, so the last one is left for the step after the loop.
    for (int frame = 0; frame < 23; ++frame) {
        step();
        left = std::min(left, word->getPositionX() - 301);
        right = std::max(right, word->getPositionX() - 301);
    }
    EXPECT_LT(left, -8);
    EXPECT_GT(right, 8);
    step();
    EXPECT_EQ(word->getPosition(), Vec2(301, 560));
}

TEST_F(MotionTest, CountToShowsRisingNumbersWhileTheLabelHoldsItsValue) {
    Scene* scene = runScene();
    Label* score = Label::createWithTTF("1475 pts", "", 20);
    scene->addChild(score);
    // The function turns each number on the way into the text to show; only the shown string
    // changes, while getString keeps the final text.
    score->runAction(
        CountTo::create(0.5f, 1200, 1475, [](long long value) { return std::to_string(value) + " pts"; }));
    std::vector<long long> shown;
    for (int frame = 0; frame < 29; ++frame) {
        step();
        ASSERT_EQ(score->getString(), "1475 pts") << "what the label means is there at once";
        // The last four characters are the suffix; stoll then reads the number in front and stops
        // at the space.
        ASSERT_EQ(score->getShownString().substr(score->getShownString().size() - 4), " pts");
        shown.push_back(std::stoll(score->getShownString()));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The count has already moved on in the first frame, so 1200 itself is never shown.
    EXPECT_GT(shown.front(), 1200);
    EXPECT_LT(shown[shown.size() / 2], 1475); // still counting half way
    step();
    EXPECT_EQ(score->getShownString(), "1475 pts");
    EXPECT_EQ(score->getNumberOfRunningActions(), 0u);

    // Stopped half way (the screen left), the label shows its own text again.
    score->setString("-3");
    // Counts down this time, with no function for the text, and is stopped after 6 of its 24
    // frames. Stopping has to drop the number on show, or the label would be stuck on it.
    score->runAction(CountTo::create(0.4f, 50, -3));
    step(6);
    EXPECT_GT(std::stoll(score->getShownString()), -3);
    score->stopAllActions();
    EXPECT_EQ(score->getShownString(), "-3");
}

TEST_F(MotionTest, PlayerActingFinishesSkippableMotionWithItsEndCallbackOnce) {
    Scene* scene = runScene();
    Node* flying = addNode(scene);
    Node* timed = addNode(scene);
    int landed = 0, chained = 0;
    Action* flight = flying->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.5f, Vec2(400, 900)), ScaleTo::create(0.5f, 2.0f)),
                         CallFunc::create([&] {
                             ++landed;
                             // Motion started by an end callback is the next motion: it is not cut short too.
                             Action* next = flying->runAction(Sequence::create(
                                 DelayTime::create(1.0f), CallFunc::create([&] { ++chained; })));
                             // This runs while the touch below is still finishing actions. That
                             // pass must leave out what is added during it, or the new action
                             // would end at once and chained would be 1 too early.
                             next->setSkippable(true);
                         })));
    flight->setSkippable(true);
    timed->runAction(MoveTo::create(0.5f, Vec2(100, 0))); // game time, not feedback
    step(3);

    EventDispatcher* events = director()->getEventDispatcher();
    events->dispatchKey(KeyCode::KEY_A, false); // a key let go is not a new act
    EXPECT_EQ(landed, 0);
    // No step follows: the jump to the end of the move and the scaling, and the callback after
    // them, happen inside the dispatch.
    events->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, 1, Vec2(5, 5));
    EXPECT_EQ(flying->getPosition(), Vec2(400, 900));
    EXPECT_EQ(flying->getScale(), 2.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(chained, 0);
    EXPECT_EQ(flying->getNumberOfRunningActions(), 1u); // the chained one
    // Not marked skippable, so it is still about a tenth of the way, 3 of its 30 frames.
    EXPECT_LT(timed->getPositionX(), 100);
    EXPECT_EQ(timed->getNumberOfRunningActions(), 1u);

    events->dispatchTouch(EventDispatcher::TouchPhase::ENDED, 1, Vec2(5, 5));
    // By now the chained action is an ordinary running one, so this press ends its one second
    // delay early and runs its callback.
    events->dispatchKey(KeyCode::KEY_A, true);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(flying->getNumberOfRunningActions(), 0u);
    // Long enough for the cut delay to have run out by itself; the counts show that no callback
    // comes a second time.
    step(60);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(chained, 1);
}

TEST_F(MotionTest, FinishingANodesMotionLeavesOthersAndEndlessActions) {
    Scene* scene = runScene();
    Node* tile = addNode(scene);
    Node* other = addNode(scene);
    tile->setScale(0.5f);
    tile->runAction(Pulse::create(0.3f, 1.3f))->setSkippable(true);
    tile->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)))->setSkippable(true);
    other->runAction(Shake::create(0.3f, 10))->setSkippable(true);
    step(3);
    tile->finishSkippableActions();
    EXPECT_EQ(tile->getScale(), 0.5f);
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0u); // the endless spin is only removed
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    // A paused screen's motion waits for it.
    other->pause();
    // Covers the manager's nodes, not just one as the call on tile did, and has to pass over those
    // that are paused.
    director()->getActionManager()->finishSkippableActions();
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(MotionTest, BurstFliesFallsFadesAndLeavesNothingToRedraw) {
    Scene* scene = runScene();
    Burst::Style style;
    style.pieces = 24;
    style.seed = 7;
    Burst* burst = Burst::create(style);
    burst->setPosition(540, 960);
    scene->addChild(burst);
    // The twin has no parent to keep it alive over the steps below, so the RefPtr holds it. It is
    // never played, only set to a progress.
    RefPtr<Burst> twin(Burst::create(style));
    burst->play();

    step(6); // 0.1 s: thrown out
    ASSERT_EQ(burst->getPieceCount(), 24u);
    // A piece's place follows from the style and the progress alone, so the twin has to match
    // without having lived through the same frames.
    twin->setProgress(burst->getProgress());
    float spreadOut = 0;
    for (size_t i = 0; i < burst->getPieceCount(); ++i) {
        EXPECT_EQ(burst->piecePosition(i), twin->piecePosition(i)) << "same seed, same path";
        EXPECT_EQ(burst->pieceOpacity(i), 255);
        spreadOut = std::max(spreadOut, std::hypot(burst->piecePosition(i).x, burst->piecePosition(i).y));
    }
    EXPECT_GT(spreadOut, 30);

    auto render = detail::SdlRenderer::createHeadless(1080, 1920);
    director()->drawScene(render.get());
    EXPECT_GE(render->getDrawCallCount(), 20u); // the pieces, as plain fills

    step(54); // 1.0 s: falling and fading
    // Positions are relative to the burst and y grows upwards, so falling shows as negative
    // values.
    float lowest = 0;
    for (size_t i = 0; i < burst->getPieceCount(); ++i)
        lowest = std::min(lowest, burst->piecePosition(i).y);
    EXPECT_LT(lowest, -100);
    EXPECT_LT(burst->pieceOpacity(0), 255);

    // 73 frames in all, about 1.2 s. The burst has taken itself out of the scene by then, so its
    // pointer is not used again.
    step(13);
    EXPECT_EQ(scene->getChildrenCount(), 0u); // gone from the screen
    EXPECT_FALSE(director()->getActionManager()->hasActiveActions());
}

TEST_F(MotionTest, BurstGivesWayToATouch) {
    Scene* scene = runScene();
    Burst* burst = Burst::create(Burst::Style{});
    scene->addChild(burst);
    burst->play();
    step(10);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // The test never marks anything skippable: play does so itself, and finishing the motion also
    // removes the node within this call.
    director()->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, 1, Vec2(1, 1));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
