/*
 * Stores named timelines and plays one at a time on the nodes of their tracks. Starting one stops
 * the track actions of whichever ran before, turns each usable track into a sequence of actions on
 * its node and sets an end marker on a clock node. When the marker fires, sequenceCompleted tells
 * the delegate and the callback, then starts the chained timeline. Each start takes a new mRunId,
 * by which a marker left over from an earlier run is recognised and ignored.
 */
#include "engine/AnimationManager.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "layout/TimelineActions.h"

#include <set>

namespace engine {

namespace {

// Tags of the actions a timeline runs; the end marker has its own so starting the next
// timeline from an end callback never stops the action that is calling back.
constexpr int kTrackActionTag = 0x5EC0E;
constexpr int kEndActionTag = 0x5EC0F;

// A node can carry several actions with one tag, one per track such as position and rotation, so
// the stop is repeated; the guard ends the loop after 64 rounds.
void stopActionsTagged(Node* node, int tag) {
    for (int guard = 0; guard < 64 && node->getActionByTag(tag); ++guard)
        node->stopActionByTag(tag);
}

// The caller makes sure the track has a keyframe, as front() needs one. With a tween of 0.2 and
// keyframes at 0.5 and 1.5 the steps are 0.2 tween, 0.5 delay, set, 1.0 tween: 1.7 in all, the
// tween being the same lead-in the end marker allows for.
FiniteTimeAction* trackActions(const AnimationManager::Track& track, TimelineProperty property, float tween) {
    std::vector<FiniteTimeAction*> steps;
    const auto& first = track.keyframes.front();
    if (tween > 0)
        steps.push_back(KeyframeTween::create(tween, property, {}, first.values, EasingType::LINEAR, 2.0f));
    if (first.time > 0)
        steps.push_back(DelayTime::create(first.time));
    steps.push_back(KeyframeSet::create(property, first.values));
    for (size_t i = 1; i < track.keyframes.size(); ++i) {
        const auto& from = track.keyframes[i - 1];
        const auto& to = track.keyframes[i];
        const float span = to.time - from.time;
        // Two keyframes at one time make a jump, with no tween of zero length.
        if (span <= 0) {
            steps.push_back(KeyframeSet::create(property, to.values));
            continue;
        }
        EasingType easing = EasingType::LINEAR;
        easingFromName(to.easing, easing);
        steps.push_back(KeyframeTween::create(span, property, from.values, to.values, easing, to.easingRate));
    }
    return engine::Sequence::create(steps);
}

} // namespace

AnimationManager* AnimationManager::create() {
    return makeAutoreleased<AnimationManager>();
}

AnimationManager* AnimationManager::fromNode(Node* root) {
    return root ? dynamic_cast<AnimationManager*>(root->getUserObject()) : nullptr;
}

void AnimationManager::addSequence(Sequence sequence) {
    // Names stay unique: a second timeline of the same name replaces the first in its place.
    for (auto& existing : mSequences) {
        if (existing.name == sequence.name) {
            existing = std::move(sequence);
            return;
        }
    }
    mSequences.push_back(std::move(sequence));
}

std::vector<std::string> AnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const auto& sequence : mSequences)
        names.push_back(sequence.name);
    return names;
}

// The pointer leads into mSequences and holds until the next addSequence.
const AnimationManager::Sequence* AnimationManager::findSequence(const std::string& name) const {
    for (const auto& sequence : mSequences) {
        if (sequence.name == name)
            return &sequence;
    }
    return nullptr;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
    const Sequence* sequence = findSequence(name);
    return sequence ? sequence->duration : 0.0f;
}

bool AnimationManager::hasSequence(const std::string& name) const {
    return findSequence(name) != nullptr;
}

void AnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    runAnimationsForSequenceNamedTweenDuration(name, 0.0f);
}

void AnimationManager::runAutoPlaySequence() {
    if (!mAutoPlay.empty())
        runAnimationsForSequenceNamed(mAutoPlay);
}

void AnimationManager::stopTimelineActions() {
    std::set<Node*> nodes;
    for (const auto& sequence : mSequences) {
        for (const auto& track : sequence.tracks) {
            if (track.node)
                nodes.insert(track.node);
        }
    }
    for (Node* node : nodes)
        stopActionsTagged(node, kTrackActionTag);
}

void AnimationManager::runAnimationsForSequenceNamedTweenDuration(const std::string& name,
                                                                  float tweenDuration) {
    const Sequence* sequence = findSequence(name);
    // An unknown name returns before anything is stopped, so the running timeline plays on.
    if (!sequence) {
        log("AnimationManager: no timeline named \"%s\"", name.c_str());
        return;
    }
    const float tween = tweenDuration > 0 ? tweenDuration : 0.0f;
    stopTimelineActions();
    const unsigned runId = ++mRunId;
    mRunning = name;
    // The end marker runs on the root, or without one on the first node that got a track.
    Node* clock = mRoot;
    for (const auto& track : sequence->tracks) {
        TimelineProperty property;
        if (!track.node || track.keyframes.empty() || !timelinePropertyFromName(track.property, property))
            continue;
        FiniteTimeAction* action = trackActions(track, property, tween);
        action->setTag(kTrackActionTag);
        track.node->runAction(action);
        if (!clock)
            clock = track.node;
    }
    // The marker's callback owns a reference, so the manager is still there when the timeline
    // ends.
    RefPtr<AnimationManager> self(this);
    auto* end = engine::Sequence::create(
        DelayTime::create(sequence->duration + tween),
        CallFunc::create([self, name, runId] { self->sequenceCompleted(name, runId); }));
    end->setTag(kEndActionTag);
    if (clock)
        clock->runAction(end);
    else
        sequenceCompleted(name, runId);
}

void AnimationManager::sequenceCompleted(const std::string& name, unsigned runId) {
    if (runId != mRunId || mRunning != name)
        return; // cut off by a later timeline, or already reported
    RefPtr<AnimationManager> keep(this);
    // Cleared before the callbacks, so the same run cannot be reported twice; the chained name is
    // copied because a callback may replace the sequence.
    mRunning.clear();
    const Sequence* sequence = findSequence(name);
    const std::string chained = sequence ? sequence->chainedSequence : std::string();
    if (mDelegate)
        mDelegate->completedAnimationSequenceNamed(name.c_str());
    if (mCompleted)
        mCompleted(name);
    // A callback that started a timeline has raised mRunId, and its choice wins over the chain.
    if (runId == mRunId && !chained.empty())
        runAnimationsForSequenceNamed(chained);
}

} // namespace engine
