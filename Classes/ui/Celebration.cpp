#include "ui/Celebration.h"

#include "engine/ActionInterval.h"
#include "engine/Burst.h"
#include "engine/Director.h"
#include "engine/Label.h"

#include <charconv>
#include <string>

using namespace engine;

namespace {
constexpr const char* CONFETTI_NAME = "confetti";
} // namespace

long long Celebration::wholeNumber(const std::string& text) {
    long long value = -1;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || rest != end || value < 0)
        return -1;
    return value;
}

void Celebration::countUp(Label* label, long long from, float seconds) {
    if (!label)
        return;
    const long long to = wholeNumber(label->getString());
    // A count already under way ends first, so the new one starts from where it was meant to be.
    label->finishSkippableActions();
    if (to < 0 || from < 0 || from == to)
        return;
    label->runAction(CountTo::create(seconds, from, to))->setSkippable(true);
}

Burst* Celebration::throwConfetti(Node* parent, const Throw& how, int z) {
    if (!parent)
        return nullptr;
    const Size visible = Director::getInstance()->getVisibleSize();
    Burst::Style style;
    style.pieces = how.pieces;
    style.duration = 1.6f;
    style.direction = how.direction;
    style.spread = how.spread;
    // In screen heights, so every display class sees the same flight.
    style.speed = how.speed * visible.height;
    style.gravity = 1.1f * visible.height;
    style.pieceSize = Size(0.02f * visible.width, 0.011f * visible.width);
    style.seed = how.seed;
    Burst* burst = Burst::create(style);
    if (!burst)
        return nullptr;
    burst->setName(CONFETTI_NAME);
    burst->setOverlay(true); // over the screen for a moment, on purpose
    burst->setPosition(how.at);
    parent->addChild(burst, z);
    burst->play();
    return burst;
}
