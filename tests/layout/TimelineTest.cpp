/*
 * Plays keyframe timelines, read from JSON text, on a virtual clock and checks node state and end
 * reports after exact numbers of frames. The fixture parses one shared layout, takes the animation
 * manager from its root and listens through both a delegate and a callback. Tests put the root on
 * the stage with runScene, advance time at sixty frames to the second, and then look at the nodes.
 * The last test reads its own faulty JSON and checks the error paths instead.
 */
#include "support/HeadlessEngine.h"

#include "engine/AnimationManager.h"
#include "engine/LayoutReader.h"

using namespace engine;

namespace {

// Keeps the names in the order in which timelines end, so a test can check both order and repeats.
// The name is copied into a string, so the pointer need not outlive the call.
class EndCounter : public AnimationManagerDelegate {
public:
    void completedAnimationSequenceNamed(const char* name) override { ended.emplace_back(name); }
    std::vector<std::string> ended;
};

// The bus is placed in fractions of the 1000 by 1000 layer, so a value of 0.5 means 500. "park"
// starts by itself and hands over to "wave", which has no tracks and only lasts its time.
const char* const kTimelines = R"({
  "root": { "class": "Layer", "size": [1000, 1000], "children": [
    { "class": "Node", "name": "bus", "position": [0, 0.5], "positionUnit": "fraction" },
    { "class": "Node", "name": "sign" } ] },
  "timelines": [
    { "name": "drive", "duration": 2.0, "tracks": [
      { "node": "bus", "property": "position",
        "keyframes": [ { "time": 0.0, "value": [0.0, 0.5] }, { "time": 1.0, "value": [0.5, 0.5] },
                       { "time": 2.0, "value": [0.5, 1.0], "easing": "in", "rate": 2 } ] },
      { "node": "bus", "property": "scale", "keyframes": [ { "time": 0, "value": 1 }, { "time": 1, "value": [2, 3] } ] },
      { "node": "sign", "property": "visible",
        "keyframes": [ { "time": 0.0, "value": false }, { "time": 1.5, "value": true } ] },
      { "node": "sign", "property": "opacity",
        "keyframes": [ { "time": 0.5, "value": 0 }, { "time": 1.5, "value": 200 } ] },
      { "node": "sign", "property": "rotation",
        "keyframes": [ { "time": 0, "value": 0 }, { "time": 2, "value": 360 } ] } ] },
    { "name": "park", "duration": 0.5, "chain": "wave", "tracks": [
      { "node": "bus", "property": "position", "keyframes": [ { "time": 0.5, "value": [0.1, 0.1] } ] } ] },
    { "name": "wave", "duration": 0.25, "tracks": [] }
  ],
  "autoPlay": "park" })";

class TimelineTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        root = reader.readNodeGraphFromString(kTimelines, "Timelines.ccbi", nullptr, Size(1000, 1000));
        // GoogleTest skips the test body after a fatal failure in SetUp, so the tests use the
        // manager without checking it again.
        ASSERT_NE(root.get(), nullptr);
        // The message is evaluated only when the check fails, so the first error is not read from
        // an empty list.
        ASSERT_TRUE(reader.getErrors().empty()) << reader.getErrors()[0];
        manager = AnimationManager::fromNode(root.get());
        ASSERT_NE(manager, nullptr);
        manager->setDelegate(&counter);
        manager->setAnimationCompletedCallback(
            [this](const std::string& name) { callbacks.push_back(name); });
        bus = root->getChildByName("bus");
        sign = root->getChildByName("sign");
    }
    LayoutReader reader;
    // Holds the node graph for the whole test; the plain pointers below are taken from it.
    RefPtr<Node> root;
    AnimationManager* manager = nullptr;
    EndCounter counter;
    std::vector<std::string> callbacks;
    Node* bus = nullptr;
    Node* sign = nullptr;
};

TEST_F(TimelineTest, ReadsTheTimelinesOfTheFile) {
    EXPECT_EQ(manager->getSequenceNames(), (std::vector<std::string>{"drive", "park", "wave"}));
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("drive"), 2.0f);
    EXPECT_EQ(manager->getAutoPlaySequenceName(), "park");
    EXPECT_EQ(manager->getRootNode(), root.get());
}

TEST_F(TimelineTest, KeyframesAreReachedAtTheirTimesUnderTheVirtualClock) {
    runScene(root.get());
    // Replaces the auto-played "park" before the first frame, which is why the end reports below
    // name "drive" alone.
    manager->runAnimationsForSequenceNamed("drive");
    EXPECT_EQ(manager->getRunningSequenceName(), "drive");
    step(1); // the first frame applies the keyframes at time 0
    EXPECT_FALSE(sign->isVisible());

    // 1 + 29 frames make 0.5 s: x is halfway from 0 to 500, scale x halfway from 1 to 2, and
    // rotation a quarter of 360.
    step(29); // 0.5 s
    EXPECT_NEAR(bus->getPositionX(), 250, 1.0);
    EXPECT_NEAR(bus->getScaleX(), 1.5, 0.02);
    EXPECT_NEAR(sign->getRotation(), 90, 1.0);
    step(30); // 1.0 s
    EXPECT_NEAR(bus->getPositionX(), 500, 0.01);
    EXPECT_NEAR(bus->getPositionY(), 500, 0.01);
    // The single number 1 at time 0 set both axes, so y went from 1 to 3 while x went from 1 to 2.
    EXPECT_NEAR(bus->getScaleY(), 3, 0.001);
    // Opacity runs from 0 at 0.5 s to 200 at 1.5 s, so 1.0 s is its midpoint.
    EXPECT_NEAR(sign->getOpacity(), 100, 2);
    step(15); // 1.25 s: eased in, a quarter of the way in time is a sixteenth of the way
    // The easing written on the keyframe at 2.0 s shapes the stretch leading to it: 0.25 squared
    // is 0.0625, giving 531.25.
    EXPECT_NEAR(bus->getPositionY(), 500 + 500 * 0.0625, 2.0);
    EXPECT_FALSE(sign->isVisible());
    step(15); // 1.5 s: visibility switches at its keyframe
    EXPECT_TRUE(sign->isVisible());
    EXPECT_TRUE(counter.ended.empty());
    step(30); // 2.0 s
    EXPECT_NEAR(bus->getPositionY(), 1000, 0.01);
    EXPECT_NEAR(sign->getRotation(), 360, 0.01);
    EXPECT_EQ(counter.ended, (std::vector<std::string>{"drive"}));
    EXPECT_EQ(callbacks, (std::vector<std::string>{"drive"}));
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    // As long as the whole timeline again, so a second run would show up as a second report.
    step(120);
    EXPECT_EQ(counter.ended.size(), 1u); // exactly once
}

TEST_F(TimelineTest, AutoPlayWaitsForTheStageThenChains) {
    // One second is twice the length of "park", so a clock running off the stage would already
    // have ended it.
    step(60); // read but not on the stage: nothing moves
    EXPECT_NEAR(bus->getPositionX(), 0, 0.01);
    EXPECT_TRUE(counter.ended.empty());
    runScene(root.get());
    stepSeconds(0.5f);
    EXPECT_NEAR(bus->getPositionX(), 100, 0.01);
    EXPECT_EQ(counter.ended, (std::vector<std::string>{"park"}));
    // The chained timeline is already running once the step that ends "park" returns.
    EXPECT_EQ(manager->getRunningSequenceName(), "wave");
    stepSeconds(0.5f);
    EXPECT_EQ(counter.ended, (std::vector<std::string>{"park", "wave"}));
}

TEST_F(TimelineTest, ATimelineCutOffByAnotherIsNotReported) {
    runScene(root.get());
    manager->runAnimationsForSequenceNamed("drive");
    stepSeconds(1.0f);
    manager->runAnimationsForSequenceNamed("wave");
    // Longer than the one second "drive" had left, so a late report from it would be caught.
    stepSeconds(3.0f);
    EXPECT_EQ(counter.ended, (std::vector<std::string>{"wave"}));
    const float x = bus->getPositionX();
    step(30);
    EXPECT_EQ(bus->getPositionX(), x); // the cut-off track no longer moves the node
}

TEST_F(TimelineTest, UnknownTimelineIsLoggedAndNothingRuns) {
    runScene(root.get());
    step(1);
    manager->runAnimationsForSequenceNamed("fly");
    EXPECT_TRUE(logContains("fly"));
    stepSeconds(1.0f);
    // The auto-played timelines may have ended by now, so the list is searched for "fly" rather
    // than expected to be empty.
    EXPECT_TRUE(std::find(counter.ended.begin(), counter.ended.end(), "fly") == counter.ended.end());
}

TEST_F(TimelineTest, FaultsInTimelinesAreLoggedAndSkipped) {
    // Each track has its own fault: an unknown node, an unknown property, times running backwards,
    // and a wrong value with an unknown easing. The second timeline has no name.
    LayoutReader faulty;
    Node* node = faulty.readNodeGraphFromString(R"({"root": {"class": "Node", "name": "a"},
      "timelines": [
        {"name": "t", "tracks": [
          {"node": "ghost", "property": "position", "keyframes": [{"time": 0, "value": [0, 0]}]},
          {"node": "a", "property": "colour", "keyframes": [{"time": 0, "value": 1}]},
          {"node": "a", "property": "opacity", "keyframes": [{"time": 1, "value": 9}, {"time": 0.5, "value": 3}]},
          {"node": "a", "property": "scale", "keyframes": [{"time": 0, "value": "big", "easing": "wobble"}]}]},
        {"tracks": []}],
      "autoPlay": "nothing"})",
                                                "Faulty.ccbi");
    ASSERT_NE(node, nullptr);
    const auto& errors = faulty.getErrors();
    // Paths count from zero, so "/timelines/1" is the nameless second timeline.
    const char* expected[] = {"/timelines/0/tracks/0/node",
                              "/timelines/0/tracks/1/property",
                              "/timelines/0/tracks/2/keyframes/1",
                              "/timelines/0/tracks/3/keyframes/0/easing",
                              "/timelines/0/tracks/3/keyframes/0/value",
                              "/timelines/1",
                              "/autoPlay"};
    for (const char* path : expected) {
        // The colon ends the path, so an error deeper inside "/timelines/1" does not pass for one
        // about the timeline itself.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(std::string(path) + ":") != std::string::npos;
        })) << path;
    }
    AnimationManager* faultyManager = AnimationManager::fromNode(node);
    ASSERT_NE(faultyManager, nullptr);
    // Faulty tracks do not cost the timeline its place, while an auto-play name that matches no
    // timeline is dropped.
    EXPECT_TRUE(faultyManager->hasSequence("t"));
    EXPECT_EQ(faultyManager->getAutoPlaySequenceName(), "");
}

} // namespace
