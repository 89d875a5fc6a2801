#pragma once

#include "engine/ActionInterval.h"

#include <string>
#include <vector>

namespace engine {

// Frames of a sprite animation: picture file names shown for delayPerUnit each.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<std::string>& frameFiles, float delayPerUnit,
                             unsigned loops = 1);
    bool init(const std::vector<std::string>& frameFiles, float delayPerUnit, unsigned loops);
    const std::vector<std::string>& getFrames() const { return mFrames; }
    float getDelayPerUnit() const { return mDelay; }
    unsigned getLoops() const { return mLoops; }
    float getDuration() const { return mDelay * float(mFrames.size()) * float(mLoops); }
    // When true the sprite returns to its first picture at the end.
    void setRestoreOriginalFrame(bool restore) { mRestore = restore; }
    bool getRestoreOriginalFrame() const { return mRestore; }

private:
    std::vector<std::string> mFrames;
    float mDelay = 0.1f;
    unsigned mLoops = 1;
    bool mRestore = false;
};

// Steps a Sprite through an Animation's frames.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Animate* clone() const override;
    Animate* reverse() const override;

private:
    RefPtr<Animation> mAnimation;
    std::string mOriginalImage;
    int mCurrentFrame = -1;
};

} // namespace engine
