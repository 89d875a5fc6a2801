/*
 * Shows a list of images on a Sprite in turn, turning an action's progress from 0 to 1 into a
 * frame index. Animate takes its duration from the Animation once, in init(), but reads the frames
 * and loop count on each update. On a target that is not a Sprite it changes nothing.
 */
#include "engine/Animation.h"

#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animation* Animation::create(const std::vector<std::string>& frameFiles, float delayPerUnit, unsigned loops) {
    return makeAutoreleased<Animation>(frameFiles, delayPerUnit, loops);
}

bool Animation::init(const std::vector<std::string>& frameFiles, float delayPerUnit, unsigned loops) {
    mFrames = frameFiles;
    mDelay = std::max(0.0f, delayPerUnit);
    // At least one loop, so the frame total in Animate::update() is zero only for an empty list.
    mLoops = std::max(1u, loops);
    return true;
}

Animate* Animate::create(Animation* animation) {
    return makeAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        return false;
    }
    mAnimation = animation;
    initWithDuration(animation->getDuration());
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    mOriginalImage = sprite ? sprite->getImageName() : std::string();
    // Matches no index, so the first update sets the texture even for frame 0.
    mCurrentFrame = -1;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(mTarget);
    if (sprite && mAnimation->getRestoreOriginalFrame() && !mOriginalImage.empty()) {
        sprite->setTexture(mOriginalImage);
    }
    ActionInterval::stop();
}

void Animate::update(float time) {
    auto* sprite = dynamic_cast<Sprite*>(mTarget);
    const auto& frames = mAnimation->getFrames();
    if (!sprite || frames.empty()) {
        return;
    }
    const size_t total = frames.size() * mAnimation->getLoops();
    size_t index = size_t(std::floor(time * float(total)));
    // With 4 frames and 2 loops the total is 8: time 0.6 gives index 4, which is frame 0 of the
    // second loop. Time 1 gives 8, held to 7, so the end shows the last frame instead of wrapping
    // to the first.
    index = std::min(index, total - 1);
    const int frame = int(index % frames.size());
    if (frame != mCurrentFrame) {
        mCurrentFrame = frame;
        sprite->setTexture(frames[size_t(frame)]);
    }
}

Animate* Animate::clone() const {
    return create(mAnimation.get());
}

// Builds a new Animation with the frames reversed, whereas clone() shares the existing one.
Animate* Animate::reverse() const {
    std::vector<std::string> frames(mAnimation->getFrames().rbegin(), mAnimation->getFrames().rend());
    Animation* reversed = Animation::create(frames, mAnimation->getDelayPerUnit(), mAnimation->getLoops());
    reversed->setRestoreOriginalFrame(mAnimation->getRestoreOriginalFrame());
    return create(reversed);
}

} // namespace engine
