#pragma once

#include "engine/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class AnimationManagerDelegate {
public:
    virtual ~AnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

// Runs the named timelines of one loaded layout. Kept on the layout's root as its user object.
class AnimationManager : public Ref {
public:
    static AnimationManager* create();
    bool init() { return true; }
    // The manager of a layout root, or nullptr.
    static AnimationManager* fromNode(Node* root);

    // Stops the running timeline of the same nodes and plays this one from its start;
    // an unknown name is logged and nothing runs.
    void runAnimationsForSequenceNamed(const std::string& name);
    void runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tweenDuration);
    const std::string& getRunningSequenceName() const { return mRunning; }
    const std::string& getAutoPlaySequenceName() const { return mAutoPlay; }
    std::vector<std::string> getSequenceNames() const;
    float getSequenceDuration(const std::string& name) const;
    bool hasSequence(const std::string& name) const;
    // Told exactly once each time a timeline reaches its end (not when cut off by another).
    void setDelegate(AnimationManagerDelegate* delegate) { mDelegate = delegate; }
    AnimationManagerDelegate* getDelegate() const { return mDelegate; }
    void setAnimationCompletedCallback(const std::function<void(const std::string&)>& callback) {
        mCompleted = callback;
    }

    // --- filled by the layout reader
    struct Keyframe {
        float time = 0;
        std::vector<float>
            values; // position [x,y], scale [x,y], rotation [deg], opacity [0..255], visible [0|1]
        std::string easing = "linear";
        float easingRate = 2.0f;
    };
    struct Track {
        Node* node = nullptr; // not retained: part of the root's tree
        std::string property; // "position" | "scale" | "rotation" | "opacity" | "visible"
        std::vector<Keyframe> keyframes;
    };
    struct Sequence {
        std::string name;
        float duration = 0;
        std::vector<Track> tracks;
        std::string chainedSequence; // played when this one ends ("" none)
    };
    void addSequence(Sequence sequence);
    void setAutoPlaySequenceName(const std::string& name) { mAutoPlay = name; }
    // Plays the auto-play timeline, if any (the reader calls it when the root enters the stage).
    void runAutoPlaySequence();
    void setRootNode(Node* root) { mRoot = root; }
    Node* getRootNode() const { return mRoot; }

private:
    const Sequence* findSequence(const std::string& name) const;
    void stopTimelineActions();
    void sequenceCompleted(const std::string& name, unsigned runId);
    std::vector<Sequence> mSequences;
    std::string mRunning;
    std::string mAutoPlay;
    AnimationManagerDelegate* mDelegate = nullptr;
    std::function<void(const std::string&)> mCompleted;
    Node* mRoot = nullptr;
    unsigned mRunId = 0;
};

} // namespace engine
