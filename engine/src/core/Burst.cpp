/*
 * Throws a handful of coloured paper pieces that slow down, flutter, fall and fade. init() draws
 * the random traits of each piece once from the seed, and from then on position, turn and opacity
 * are computed from the current progress alone, so any moment can be shown directly. play() runs a
 * BurstTime action that feeds setProgress() and removes the node at the end.
 */
#include "engine/Burst.h"

#include "EngineInternal.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float PI = 3.14159265358979f;
// Air drag per second: the pieces slow soon after the throw and drift down at gravity / DRAG.
constexpr float DRAG = 3.0f;
// The pieces are opaque until this share of the time, then fade out.
constexpr float FADE_FROM = 0.65f;

const std::vector<Color3B>& brightMix() {
    static const std::vector<Color3B> colors = {{255, 204, 51},  {240, 84, 79},   {79, 195, 247},
                                                {129, 199, 132}, {186, 104, 200}, {255, 152, 0}};
    return colors;
}

// A small generator of our own: the same sequence from the same seed on every platform.
class Draws {
public:
    // Zero would stay zero through every shift and xor, so a zero seed is replaced.
    explicit Draws(uint32_t seed) : mState(seed ? seed : 0x9e3779b9u) {}
    float next() { // 0..1
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        // The top 24 bits fit a float exactly, so the result can be 0 but stays just below 1.
        return float(mState >> 8) / float(1u << 24);
    }

private:
    uint32_t mState;
};

// Drives the burst's progress; the burst is its target.
class BurstTime : public ActionInterval {
public:
    static BurstTime* create(float duration) { return makeAutoreleased<BurstTime>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float time) override {
        if (auto* burst = dynamic_cast<Burst*>(mTarget)) {
            burst->setProgress(time);
        }
    }
    BurstTime* clone() const override { return create(mDuration); }
};
} // namespace

Burst* Burst::create(const Style& style) {
    return makeAutoreleased<Burst>(style);
}

// The order of the draws is part of the result: adding, dropping or swapping one changes the look
// of every existing seed.
bool Burst::init(const Style& style) {
    Node::init();
    mStyle = style;
    mStyle.pieces = std::max(0, style.pieces);
    mStyle.duration = std::max(0.05f, style.duration);
    const std::vector<Color3B>& colors = style.colors.empty() ? brightMix() : style.colors;
    Draws draws(style.seed);
    mPieces.clear();
    mPieces.reserve(size_t(mStyle.pieces));
    for (int i = 0; i < mStyle.pieces; ++i) {
        Piece piece;
        // Spread is centred on the direction: direction 90 with spread 60 gives angles from 60 to
        // just under 120 degrees.
        const float angle = (style.direction + style.spread * (draws.next() - 0.5f)) * PI / 180;
        const float speed = style.speed * (0.45f + 0.55f * draws.next());
        piece.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        // Between -360 and 360 degrees per second.
        piece.spin = (draws.next() - 0.5f) * 720;
        piece.flip = 1.0f + 2.0f * draws.next();
        piece.phase = draws.next() * 2 * PI;
        piece.flutter = style.pieceSize.width * (0.5f + draws.next());
        piece.color = colors[size_t(draws.next() * float(colors.size())) % colors.size()];
        mPieces.push_back(piece);
    }
    mProgress = 0;
    return true;
}

void Burst::play() {
    // Ends a run still in progress, so a replay does not have two actions driving the progress.
    stopAllActions();
    setProgress(0);
    Action* action = runAction(Sequence::create(BurstTime::create(mStyle.duration), RemoveSelf::create()));
    // Lets finishSkippableActions() jump to the end, which also runs the RemoveSelf step.
    action->setSkippable(true);
}

void Burst::setProgress(float progress) {
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    if (clamped != mProgress) {
        mProgress = clamped;
        markDirty();
    }
}

Vec2 Burst::piecePosition(size_t i) const {
    if (i >= mPieces.size()) {
        return Vec2();
    }
    const Piece& piece = mPieces[i];
    const float t = seconds();
    // Distance covered per unit of starting speed. At t = 1 it is about 0.317, and it never
    // exceeds 1 / DRAG however long the flight lasts.
    const float slowed = (1 - std::exp(-DRAG * t)) / DRAG; // integral of e^(-DRAG t)
    // Starts at zero speed and approaches gravity / DRAG. At t = 1 the drop is about 0.228 times
    // gravity.
    const float fall = mStyle.gravity / DRAG * (t - slowed);
    // The sideways sway grows to full size over the first half second, so all pieces leave from
    // the same point.
    const float drift = piece.flutter * std::sin(piece.phase + t * 2 * PI) * std::min(1.0f, t * 2);
    return Vec2(piece.velocity.x * slowed + drift, piece.velocity.y * slowed - fall);
}

uint8_t Burst::pieceOpacity(size_t i) const {
    if (i >= mPieces.size() || mProgress >= 1.0f) {
        return 0;
    }
    if (mProgress <= FADE_FROM) {
        return 255;
    }
    // At progress 0.72 a fifth of the fade is over, which gives 204.
    return uint8_t(std::lround(255 * (1 - (mProgress - FADE_FROM) / (1 - FADE_FROM))));
}

void Burst::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    // Nothing shows at progress 0, so a burst stays invisible until it is played.
    if (opacity == 0 || mProgress <= 0 || mProgress >= 1) {
        return;
    }
    const float t = seconds();
    for (size_t i = 0; i < mPieces.size(); ++i) {
        const Piece& piece = mPieces[i];
        // Scales by the node's own opacity: 204 at node opacity 128 gives 102.
        const uint8_t alpha = uint8_t(unsigned(pieceOpacity(i)) * opacity / 255);
        if (alpha == 0) {
            continue;
        }
        // A paper piece turning over: its width swings between full and a sliver.
        const float turn = std::abs(std::cos(piece.phase + t * piece.flip * 2 * PI));
        // Edge-on, a piece keeps a fifth of its width, so it does not vanish while turning.
        const Size size(mStyle.pieceSize.width * (0.2f + 0.8f * turn), mStyle.pieceSize.height);
        const float angle = -piece.spin * t * PI / 180; // clockwise spin, as node rotation
        const float cs = std::cos(angle), sn = std::sin(angle);
        const Vec2 at = piecePosition(i);
        AffineTransform local;
        local.a = cs;
        local.b = sn;
        local.c = -sn;
        local.d = cs;
        // The rectangle is drawn from its corner, so the offset subtracts the rotated half size.
        // That puts its centre on the computed position and makes it spin about its middle.
        local.tx = at.x - (cs * size.width / 2 - sn * size.height / 2);
        local.ty = at.y - (sn * size.width / 2 + cs * size.height / 2);
        renderer.drawRect(size, local.concat(transform),
                          Color4B(piece.color.r, piece.color.g, piece.color.b, alpha));
    }
}

} // namespace engine
