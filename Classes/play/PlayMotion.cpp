/*
 * Runs short visual effects on nodes that the play screen already owns: a pulse on a pressed tile,
 * a label's flight from the letter box to its slot, a shake of a refused word, a score count and a
 * confetti burst. The first three are built here as skippable actions, and each finishes an
 * earlier run of itself before it starts anew. The count and the confetti are handed on to
 * Celebration. Nothing is kept between calls; what a running effect needs travels in its action or
 * hangs on the board under a fixed name.
 */
#include "play/PlayMotion.h"

#include "model/Letter.h"
#include "model/Word.h"
#include "ui/Celebration.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// The refused word's tiles look warmed by the strike's red.
constexpr Color3B REFUSED_TINT(255, 160, 150);
// A factor on the slot's own scale, not a scale itself: a slot at 0.5 starts its flight at 0.9 and
// shrinks back to 0.5.
constexpr float FLIGHT_START_SCALE = 1.8f;
constexpr Color4B PAPER(250, 247, 236, 255);
constexpr float FLIGHT_OUTLINE_WIDTH = 3.0f;

// Null passes through, so a freshly created action can be wrapped without a check. The mark is
// what lets finishSkippableActions end the action early.
Action* skippable(Action* action) {
    if (action)
        action->setSkippable(true);
    return action;
}

// Position and scale are taken over as they stand, so the copy only lines up under a parent laid
// out like the original's. An outline is not carried over.
Label* copyOfLabel(const Label* label) {
    Label* copy = Label::createWithTTF(label->getString(), label->getFontFile(), label->getFontSize(),
                                       label->getDimensions(), label->getHorizontalAlignment(),
                                       label->getVerticalAlignment());
    if (!copy)
        return nullptr;
    copy->setTextColor(label->getTextColor());
    copy->setColor(label->getColor());
    copy->setAnchorPoint(label->getAnchorPoint());
    copy->setPosition(label->getPosition());
    copy->setScale(label->getScaleX(), label->getScaleY());
    copy->setRotation(label->getRotation());
    return copy;
}

// The tile as it is drawn, with its letter; numbers, marks and badges stay behind.
Sprite* copyOfTile(const Letter& tile) {
    // The tile must have an image; shakeRefusedWord checks this before it calls.
    const Sprite* image = tile.getTileImage();
    Sprite* copy = Sprite::createWithTexture(image->getTexture());
    if (!copy)
        return nullptr;
    copy->setTextureRect(image->getTextureRect());
    copy->setContentSize(image->getContentSize());
    copy->setAnchorPoint(image->getAnchorPoint());
    copy->setPosition(image->getPosition());
    copy->setScale(image->getScaleX(), image->getScaleY());
    copy->setRotation(image->getRotation());
    copy->setColor(REFUSED_TINT);
    copy->setOpacity(image->getOpacity());
    // Passes the holder node's fade on to the letter, which would otherwise stay opaque while its
    // tile vanishes.
    copy->setCascadeOpacityEnabled(true);
    if (const Label* letter = tile.getLetterLabel()) {
        if (Label* letterCopy = copyOfLabel(letter))
            copy->addChild(letterCopy, letter->getLocalZOrder());
    }
    return copy;
}
} // namespace

void PlayMotion::pressTile(Node* tileImage) {
    if (!tileImage)
        return;
    tileImage->finishSkippableActions(); // the last bounce settles, so this one starts at rest
    tileImage->runAction(skippable(Pulse::create(PRESS_SECONDS, PRESS_PEAK)));
}

void PlayMotion::flyWordToSlot(Label* slot, Node* letterBox) {
    if (!slot || !letterBox || !slot->getParent() || !slot->isVisible())
        return;
    // Must come before the slot's values are read: in mid-flight, home would be a point on the
    // way, the scale too large and the paper outline would pass for the slot's own.
    slot->finishSkippableActions();
    const Vec2 home = slot->getPosition();
    const float scaleX = slot->getScaleX();
    const float scaleY = slot->getScaleY();
    const Size box = letterBox->getContentSize();
    // From the letter box's top edge: the tray is drawn over the board, so lower it would be hidden.
    const Vec2 start = slot->getParent()->convertToNodeSpace(
        letterBox->convertToWorldSpace(Vec2(box.width / 2, box.height)));
    slot->setPosition(start);
    slot->setScale(scaleX * FLIGHT_START_SCALE, scaleY * FLIGHT_START_SCALE);
    auto* flight = Spawn::create(
        ActionEase::create(MoveTo::create(FLIGHT_SECONDS, home), EasingType::SINE_IN_OUT),
        ActionEase::create(ScaleTo::create(FLIGHT_SECONDS, scaleX, scaleY), EasingType::SINE_IN_OUT));
    // Over the chalkboard the notepad's ink needs the paper around it; the slot's own look returns
    // on landing.
    const bool hadOutline = slot->hasOutline();
    // Read before enableOutline replaces it below.
    const Color4B outlineColor = slot->getOutlineColor();
    const float outlineWidth = slot->getOutlineWidth();
    slot->enableOutline(PAPER, FLIGHT_OUTLINE_WIDTH);
    // It lands exactly where the screen put it, whatever the sums of the way.
    auto* land =
        CallFuncN::create([home, scaleX, scaleY, hadOutline, outlineColor, outlineWidth](Node* node) {
            node->setPosition(home);
            node->setScale(scaleX, scaleY);
            // The callback receives a plain Node, and outlines belong to Label.
            if (auto* label = dynamic_cast<Label*>(node)) {
                if (hadOutline)
                    label->enableOutline(outlineColor, outlineWidth);
                else
                    label->disableOutline();
            }
        });
    slot->runAction(skippable(Sequence::create(flight, land)));
}

void PlayMotion::countScore(Label* score, long long from) {
    Celebration::countUp(score, from);
}

// Copies are shaken, not the tiles, so the real ones keep their place and their own actions. An
// empty word, or a first tile without an image on a parent, does nothing.
void PlayMotion::shakeRefusedWord(const Word& word) {
    Letter* first = word.size() > 0 ? word.getLetterAtIndex(0) : nullptr;
    Node* board = first && first->getTileImage() ? first->getTileImage()->getParent() : nullptr;
    if (!board)
        return;
    // The earlier copy's sequence ends in RemoveSelf, so finishing it also clears it away before
    // the next one takes the name.
    if (Node* earlier = board->getChildByName(REFUSED_WORD_NAME))
        earlier->finishSkippableActions();
    Node* copy = Node::create();
    copy->setName(REFUSED_WORD_NAME);
    copy->setOverlay(true); // over the letter box's hint for a moment, on purpose
    copy->setCascadeOpacityEnabled(true);
    int z = 0;
    for (int i = 0; i < word.size(); ++i) {
        const Letter* tile = word.getLetterAtIndex(i);
        // Copies keep their tile's position, which only holds in the board's own coordinates, so
        // tiles lying elsewhere are left out.
        if (!tile || !tile->getTileImage() || tile->getTileImage()->getParent() != board)
            continue;
        if (Sprite* tileCopy = copyOfTile(*tile))
            copy->addChild(tileCopy);
        // The copy goes one above the highest tile: orders 3, 7 and 5 put it at 8.
        z = std::max(z, tile->getTileImage()->getLocalZOrder());
    }
    board->addChild(copy, z + 1);
    // A fortieth of the visible width, so the shake looks alike on every screen: 25 at a width of
    // 1000.
    const float amplitude = 0.025f * Director::getInstance()->getVisibleSize().width;
    copy->runAction(skippable(Sequence::create(Shake::create(SHAKE_SECONDS, amplitude, 3),
                                               FadeOut::create(FADE_SECONDS), RemoveSelf::create())));
}

void PlayMotion::burstForLevelBonus(Node* screen, const Vec2& at, int z, unsigned seed) {
    if (!screen)
        return;
    Celebration::Throw all;
    // The point arrives in world coordinates, while the confetti is thrown within the screen node.
    all.at = screen->convertToNodeSpace(at);
    all.direction = 90;
    all.spread = 360;
    all.speed = 1.2f;
    all.seed = seed;
    all.pieces = 60;
    Celebration::throwConfetti(screen, all, z);
}
