/*
 * Turns a touch on a power-up tile into a spent item, an effect on the round and usually an
 * animation. handleTouch routes the touch to one use method, which checks the stock and either
 * refuses with a locker dialog or spends; after a success handleTouch does the shared work of
 * achievement, counts and saving. Shuffle and eraser only take payment at first, and their effect
 * lands in a callback of the animation that follows. One Carrier drives the hint, shuffle, bell
 * and eraser pictures, and its busy state holds back the tiles. attach has to come first, since
 * the tile pointers are null until then.
 */
#include "powerups/PowerUps.h"

#include "app/MusicManager.h"
#include "app/NativeUtils.h"
#include "model/GameData.h"
#include "model/Letter.h"
#include "model/LetterBank.h"
#include "model/RandomSource.h"
#include "model/Word.h"
#include "play/PlayScreenHost.h"
#include "ui/CustomSprite.h"
#include "ui/ScreenLayout.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"

#include <algorithm>

using namespace engine;

// The row index is shared with mTiles, mCounts and mHelpCounts, so row 2 and mTiles[2] are both
// the bell. The rows may be reordered, as lookups go by item or by index. NUM_TILES also bounds
// the draw of a board tile in useSchoolBus, so changing it for a new power-up would change that
// range too.
const std::array<PowerUps::TileEntry, PowerUps::NUM_TILES> PowerUps::TILES = {{
    {Consumables::HINT, "hintTile", "hintIconCount", "hintIconCountHelp", GamesCatalog::HINT_USED},
    {Consumables::TUTOR, "tutorTile", "tutorCount", "tutorCountHelp", GamesCatalog::TUTOR_USED},
    {Consumables::BELL, "bellTile", "bellCount", "bellCountHelp", GamesCatalog::BELL_USED},
    {Consumables::SHUFFLE, "shuffleTile", "shuffleCount", "shuffleCountHelp", GamesCatalog::SHUFFLE_USED},
    {Consumables::ERASER, "eraserTile", "eraserCount", "eraserCountHelp", GamesCatalog::ERASER_USED},
    {Consumables::BUS, "busTile", "busCount", "busCountHelp", GamesCatalog::BUS_USED},
    {Consumables::HALL_PASS, "bookTile", "bookCount", "bookCountHelp", GamesCatalog::HALL_PASS_USED},
}};

namespace {
// highlightItem schedules and highlightTimer unschedules under this same key.
constexpr const char* HIGHLIGHT_KEY = "powerUpHighlight";
constexpr float HIGHLIGHT_SECONDS = 2.0f;
constexpr float ERASER_WIGGLE_SECONDS = 0.4f;
// A share of the visible width: on a screen 1000 wide the eraser swings 50 to either side of the
// strike.
constexpr float ERASER_WIGGLE_FRACTION = 0.05f;
constexpr float RETURN_SECONDS = 1.0f;
constexpr float BELL_FIRST_TICK = 1.5f;

void playSound(MusicManager::SoundEffect effect) {
    MusicManager::getInstance()->playSoundEffect(effect);
}

// The visible area in world space.
struct Visible {
    Vec2 origin;
    Size size;
};
Visible visibleArea() {
    return {Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize()};
}
} // namespace

// mHallPass is given a reference to mCarrier, so mCarrier must stay declared before it in the
// class: members are built in order of declaration.
PowerUps::PowerUps(PlayScreenHost& host) : mHost(host), mHallPass(host, mCarrier), mBell(host) {}

void PowerUps::attach(int carrierZ, int bookZ) {
    // A node that is missing or of another type leaves a null pointer in its slot, which is why
    // the tile code below tests for null.
    for (size_t i = 0; i < TILES.size(); ++i) {
        mTiles[i] = dynamic_cast<CustomSprite*>(mHost.layoutNode(TILES[i].tile));
        mCounts[i] = dynamic_cast<Label*>(mHost.layoutNode(TILES[i].count));
        mHelpCounts[i] = dynamic_cast<Label*>(mHost.layoutNode(TILES[i].helpCount));
    }
    mBell.bind();
    mCarrier.attach(mHost.screenNode(), carrierZ);
    mHallPass.attach(bookZ);
}

std::array<Node*, PowerUps::NUM_TILES> PowerUps::tileNodes() const {
    std::array<Node*, NUM_TILES> nodes{};
    // Null slots are copied too, so the positions still match TILES.
    std::copy(mTiles.begin(), mTiles.end(), nodes.begin());
    return nodes;
}

// Null has two meanings: the item has no row in TILES, or its tile was not bound by attach.
CustomSprite* PowerUps::tileFor(Consumables::Item item) const {
    for (size_t i = 0; i < TILES.size(); ++i) {
        if (TILES[i].item == item)
            return mTiles[i];
    }
    return nullptr;
}

bool PowerUps::canUsePowerUps() const {
    // The carrier is shared, so a trip started by one tile holds back the others as well.
    return !mHost.isLockerOpen() && !mHost.isDialogOpen() && !mHost.isStrikeShown() && !mHost.isHelpShown() &&
           !mCarrier.isBusy();
}

// Both tiles must be enabled because they are switched off together but reset one by one. A tile
// the layout lacks counts as enabled, so it cannot block the other.
bool PowerUps::hintTilesEnabled() const {
    const CustomSprite* hint = tileFor(Consumables::HINT);
    const CustomSprite* tutor = tileFor(Consumables::TUTOR);
    return (!hint || hint->isEnabled()) && (!tutor || tutor->isEnabled());
}

bool PowerUps::handleTouch(Node* node) {
    const auto found = std::find(mTiles.begin(), mTiles.end(), node);
    // The null test matters even after the search: a null node would match the slot of an unbound
    // tile.
    if (!node || found == mTiles.end())
        return false;
    const Consumables::Item item = TILES[static_cast<size_t>(found - mTiles.begin())].item;
    // The bell rung during the bus's trip says why it does nothing.
    if (item == Consumables::BELL && mCarrier.isBusy() && !mHost.isDialogOpen() && !mHost.isLockerOpen() &&
        !mHost.isStrikeShown() && !mHost.isHelpShown()) {
        // This has to come before canUsePowerUps, which also fails while the carrier is busy and
        // would end the touch without a word.
        refuse(BUS_ON_ITS_WAY);
        return true;
    }
    // True says only that the touch belonged to a tile, not that anything was used.
    if (!canUsePowerUps())
        return true;
    bool used = false;
    switch (item) {
    case Consumables::HINT:
    case Consumables::TUTOR:
    case Consumables::SHUFFLE:
        if (!hintTilesEnabled()) {
            // A shuffle would scatter the marks the hint just made: it says so.
            if (item == Consumables::SHUFFLE)
                refuse(HINT_MARKS_SHOWING);
            return true;
        }
        // Here the click sounds before the attempt, so a refusal clicks too; the bus and the hall
        // pass click only once they have been used.
        playSound(MusicManager::CLICK);
        used = item == Consumables::HINT ? useHint() : item == Consumables::TUTOR ? useTutor() : shuffle();
        if (used && item == Consumables::SHUFFLE)
            runShuffleAnimation();
        break;
    case Consumables::ERASER:
        playSound(MusicManager::CLICK);
        used = eraser();
        if (used)
            runEraserAnimation();
        break;
    case Consumables::BUS:
        // Tested before useSchoolBus, which spends without looking at the running trip.
        if (mTimelines.isRunning())
            return true; // the last bus is still on its way
        used = useSchoolBus();
        if (used)
            playSound(MusicManager::CLICK);
        break;
    case Consumables::HALL_PASS:
        if (mHallPass.isHallPassEnabled())
            return true;
        used = useHallPass();
        if (used)
            playSound(MusicManager::CLICK);
        break;
    case Consumables::BELL:
        playSound(MusicManager::CLICK);
        // useBell does its own achievement, refresh and save, so the shared block below is not
        // needed for it.
        useBell();
        return true;
    default:
        return true;
    }
    // Reached only after a use method has reported success, which it does after spending the item.
    if (used) {
        unlockAchievement(item);
        mHost.refreshConsumables();
        refreshSupplies();
        // What was paid for is in the saved game at once: a stop now keeps its effect.
        mHost.saveLevel();
    }
    return true;
}

bool PowerUps::hasItem(Consumables::Item item) const {
    return mHost.consumables().getNumberAvailable(item) > 0;
}

// Takes one without checking the stock, so callers test hasItem first.
void PowerUps::spend(Consumables::Item item) {
    mHost.consumables().decrementNumberAvailable(item, 1);
}

void PowerUps::refuse(LockerDialogPair pair) {
    // The enum value is the index into the table, so the two must keep the same order.
    const LockerDialogEntry& entry = g_lockerDialogData[static_cast<size_t>(pair)];
    mHost.showLockerDialog(entry.text, entry.image);
}

void PowerUps::unlockAchievement(Consumables::Item item) const {
    // A use made while signed out is not kept here for a later unlock.
    if (!NativeUtils::isSignedIn())
        return;
    for (const TileEntry& entry : TILES) {
        if (entry.item == item)
            NativeUtils::unlockAchievement(GamesCatalog::id(entry.achievement));
    }
}

void PowerUps::disableHintTiles() {
    // Shuffle goes off with the other two because it would disturb the marks just made. The tiles
    // stay off until the reset methods below bring them back one by one.
    for (Consumables::Item item : {Consumables::HINT, Consumables::TUTOR, Consumables::SHUFFLE}) {
        if (CustomSprite* tile = tileFor(item)) {
            tile->setEnabled(false);
            tile->setOpacity(DISABLED_OPACITY);
        }
    }
}

// --- hint and tutor

bool PowerUps::useHint() {
    // The spend waits until basicHint has coloured at least one tile, so a hint that shows nothing
    // costs nothing.
    if (!hasItem(Consumables::HINT)) {
        refuse(OUT_OF_APPLE_ITEM);
        return false;
    }
    if (mHost.timeRemaining() <= 0)
        return false;
    if (longestWordToHint().empty()) {
        refuse(ONLY_REQUIRED_WORD_LEFT);
        return false;
    }
    if (!basicHint())
        return false;
    spend(Consumables::HINT);
    mSharedGameData.addAchievement(GameData::HINT_OR_TUTOR_USED);
    LetterBank& bank = mHost.letterBank();
    // Raised after basicHint has read it, so this hint is numbered by the count before it and the
    // next one shows one number more.
    bank.setHintCount(bank.getHintCount() + 1);
    mSharedGameData.setHintsUsed(bank.getHintCount());
    disableHintTiles();
    return true;
}

std::string PowerUps::longestWordToHint() const {
    const std::vector<std::string>& used = mHost.usedWords();
    std::string longest;
    for (const std::string& word : mHost.bankWords()) {
        if (word == mHost.requiredWord() || std::find(used.begin(), used.end(), word) != used.end())
            continue;
        // Strictly longer, so the first of equal words stays: with "tone" before "note", "tone" is
        // returned.
        if (word.size() > longest.size())
            longest = word;
    }
    return longest;
}

bool PowerUps::basicHint() {
    LetterBank& bank = mHost.letterBank();
    const int hintsBefore = bank.getHintCount();
    // Looked up again although useHint has just tested it, since this method is public and can be
    // called alone.
    const std::string longest = longestWordToHint();
    if (longest.empty())
        return false;
    // Letters already placed in a word go back before the bank is searched for tiles to mark.
    mHost.clearWord();
    runHintAnimation();
    bool coloured = false;
    for (size_t i = 0; i < longest.size(); ++i) {
        // A letter without a tile is skipped but keeps its place: if the second letter finds none,
        // the third is still number 3.
        Letter* tile = bank.getNonGreenLetter(longest[i]);
        if (!tile)
            continue;
        // Each earlier hint or tutor adds one number: with none before, letters 1 and 2 are
        // numbered; with one before, letters 1 to 3. The rest are only coloured.
        if (static_cast<int>(i) < hintsBefore + 2)
            tile->showNumber(static_cast<int>(i) + 1);
        tile->setColor(TileColor::GREEN);
        coloured = true;
    }
    return coloured;
}

bool PowerUps::useTutor() {
    if (!hasItem(Consumables::TUTOR)) {
        refuse(OUT_OF_STAR_ITEM);
        return false;
    }
    // The hint clears a word being spelled, while the tutor leaves it alone and does nothing.
    if (mHost.isStrikeShown() || mHost.word().size() > 0)
        return false;
    // With the level's time gone there is nothing left to find; the tutor keeps quiet, as the
    // hint does.
    if (mHost.timeRemaining() <= 0)
        return false;
    if (!requiredWordHint()) {
        refuse(REQUIRED_WORD_ALREADY_FOUND);
        return false;
    }
    mSharedGameData.addAchievement(GameData::HINT_OR_TUTOR_USED);
    LetterBank& bank = mHost.letterBank();
    // The count is shared with the hint, so using the tutor first also lengthens the numbering of
    // the next hint.
    bank.setHintCount(bank.getHintCount() + 1);
    mSharedGameData.setHintsUsed(bank.getHintCount());
    spend(Consumables::TUTOR);
    disableHintTiles();
    return true;
}

bool PowerUps::requiredWordHint() {
    if (mHost.isRequiredWordFound())
        return false;
    LetterBank& bank = mHost.letterBank();
    // Read once before the loop; useTutor raises it only afterwards. With a count of 0, a
    // five-letter word gets the numbers 1 and 2 and colour alone on the other three.
    const int hints = bank.getHintCount();
    const std::string& required = mHost.requiredWord();
    // The tutor's letters keep its own sky blue (a green pass over them would make them the
    // hint's); its numbers go as far as the hint's would.
    bool coloured = false;
    for (size_t i = 0; i < required.size(); ++i) {
        Letter* tile = bank.getNonYellowLetter(required[i]);
        if (!tile)
            continue;
        if (static_cast<int>(i) < hints + 2)
            tile->showNumber(static_cast<int>(i) + 1);
        tile->setColor(TileColor::SKY_BLUE);
        tile->setMark(TileMark::TUTOR); // not only its colour tells the tutor's letters from the hint's
        coloured = true;
    }
    return coloured;
}

// --- shuffle, eraser, bus, hall pass, bell

bool PowerUps::shuffle() {
    if (!hasItem(Consumables::SHUFFLE)) {
        refuse(OUT_OF_APPLE_ITEM);
        return false;
    }
    // Only the payment happens here. The letters change in performShuffle, which
    // runShuffleAnimation queues as a callback.
    spend(Consumables::SHUFFLE);
    return true;
}

void PowerUps::performShuffle() {
    // A word being spelled would change its letters under the player's finger: it goes home first.
    mHost.clearWord();
    // Taken after clearWord and copied, so the same shuffled order goes to the bank and to the
    // game data.
    std::string letters = mHost.letterBank().getString();
    RandomSource::current().shuffle(letters);
    mHost.rebuildLetterBank(letters);
    mSharedGameData.setShuffledLetterBank(letters);
}

bool PowerUps::eraser() {
    if (!hasItem(Consumables::ERASER)) {
        refuse(OUT_OF_STAR_ITEM);
        return false;
    }
    // Tested before the spend, so an eraser is not used up when there is no strike to remove.
    if (mSharedGameData.getNumStrikes() < 1) {
        refuse(NO_STRIKE_TO_ERASE);
        return false;
    }
    // The strike itself goes later, in the callback of runEraserAnimation.
    spend(Consumables::ERASER);
    return true;
}

bool PowerUps::useSchoolBus() {
    if (!hasItem(Consumables::BUS)) {
        refuse(OUT_OF_APPLE_ITEM);
        return false;
    }
    spend(Consumables::BUS);
    RandomSource& random = RandomSource::current();
    // The remainder 0, 1 or 2 becomes 2, 3 or 4: a draw of 7 leaves 1 and gives 3. It cannot be 1,
    // which marks a tile without a multiplier in the test below.
    const int multiplier = static_cast<int>(random.next() % 3) + 2;
    bool placed = false;
    int tileIndex = 0;
    // The number of draws is capped, so the loop ends even when every tile already has a
    // multiplier; placed then stays false.
    for (int draw = 0; draw < NUM_TILES && !placed; ++draw) {
        tileIndex = static_cast<int>(random.next() % NUM_TILES);
        Letter* tile = mHost.letterBank().getLetterAtIndex(tileIndex);
        if (tile && tile->getMultiplier() == 1) {
            tile->updateMultiplier(multiplier);
            placed = true;
        }
    }
    // tileIndex holds the last draw, which on success is the tile that got the multiplier. The
    // trip runs either way.
    mTimelines.runForTile(tileIndex);
    if (!placed) {
        // The bus was spent all the same: its count and the saved inventory say so.
        refreshSupplies();
        mHost.refreshConsumables();
    }
    // False makes handleTouch skip its shared steps, so the achievement comes only with a placed
    // multiplier.
    return placed;
}

bool PowerUps::useHallPass() {
    if (!hasItem(Consumables::HALL_PASS)) {
        refuse(OUT_OF_STAR_ITEM);
        return false;
    }
    // There is no test here for a pass already in effect; handleTouch makes it first, and any
    // other caller has to do the same.
    spend(Consumables::HALL_PASS);
    mHallPass.start();
    return true;
}

void PowerUps::useBell() {
    // The order decides which reason is shown: an empty stock is reported before a running bell,
    // and that before the tournament.
    if (!hasItem(Consumables::BELL)) {
        refuse(OUT_OF_APPLE_ITEM);
    } else if (mBell.isShowing()) {
        refuse(BELL_ALREADY_ACTIVE);
    } else if (mHost.isTimedTournament()) {
        refuse(NOT_IN_TIMED_TOURNAMENT);
    } else {
        unlockAchievement(Consumables::BELL);
        spend(Consumables::BELL);
        mBell.start(BELL_FIRST_TICK);
        runBellAnimation();
        mHost.refreshConsumables();
        // Saving comes after the spend and the start, so the smaller stock and the running
        // countdown are both in place by then.
        mHost.saveLevel();
    }
    refreshSupplies();
}

// --- the bus's trips

void PowerUps::driveAcrossBoard(const std::string& picture, int tag, float startY, float endY,
                                std::vector<FiniteTimeAction*> after) {
    const Visible visible = visibleArea();
    const float w = mCarrier.getWidth();
    // Added last, so the caller's own callbacks come before the carrier is told it is finished.
    // The callback uses this object, which must outlive the trip.
    after.push_back(CallFunc::create([this] { mCarrier.animationFinished(); }));
    // Both ends lie one picture width outside the visible area: with origin 0, width 800 and a
    // picture 100 wide, the trip goes from -100 to 900.
    mCarrier.drive(picture, tag, Vec2(visible.origin.x - w, startY),
                   Vec2(visible.origin.x + visible.size.width + w, endY), std::move(after));
}

void PowerUps::runHintAnimation() {
    // No callback is passed, since basicHint marks the tiles itself without waiting for the trip.
    driveAcrossBoard("Assets/hint.png", Carrier::HINT_TAG,
                     ScreenLayout::worldPosition(mHost.layoutNode("tile1")).y,
                     ScreenLayout::worldPosition(mHost.layoutNode("tile7")).y, {});
}

void PowerUps::runShuffleAnimation() {
    playSound(MusicManager::SHUFFLE);
    // performShuffle is queued ahead of animationFinished, so the letters are mixed before the
    // carrier is released.
    driveAcrossBoard("Assets/shuffle.png", Carrier::SHUFFLE_TAG,
                     ScreenLayout::worldPosition(mHost.layoutNode("tile1")).y,
                     ScreenLayout::worldPosition(mHost.layoutNode("tile7")).y,
                     {CallFunc::create([this] { performShuffle(); })});
}

void PowerUps::runBellAnimation() {
    playSound(MusicManager::BELL);
    // The same height at both ends keeps the trip level with the timer.
    const float y = ScreenLayout::worldPosition(mHost.layoutNode("gameTimer")).y;
    driveAcrossBoard("Assets/bell.png", Carrier::BELL_TAG, y, y, {});
}

void PowerUps::runEraserAnimation() {
    Node* screen = mHost.screenNode();
    if (!screen)
        return;
    const Visible visible = visibleArea();
    const Vec2 strike = ScreenLayout::worldPosition(mHost.layoutNode("strike1"));
    // The eraser comes in from beyond the right edge at the strike's height and later leaves to
    // the same point.
    const Vec2 offScreen(visible.origin.x + visible.size.width + mCarrier.getWidth(), strike.y);
    const float wiggle = ERASER_WIGGLE_FRACTION * visible.size.width;
    // MoveTo works in the parent's coordinates, so the world position is converted to the screen's
    // space first.
    auto at = [screen, strike](float dx) { return screen->convertToNodeSpace(strike + Vec2(dx, 0)); };
    // Set before the drive starts, so a save made during the trip records a paid eraser whose
    // strike is still there.
    mEraserInFlight = true;
    mCarrier.drive("Assets/eraser.png", Carrier::ERASER_TAG, offScreen, strike,
                   {CallFunc::create([] { playSound(MusicManager::ERASER); }),
                    MoveTo::create(ERASER_WIGGLE_SECONDS, at(wiggle)),
                    MoveTo::create(ERASER_WIGGLE_SECONDS, at(-wiggle)),
                    MoveTo::create(ERASER_WIGGLE_SECONDS, at(wiggle)),
                    MoveTo::create(ERASER_WIGGLE_SECONDS, at(-wiggle)), CallFunc::create([this] {
                        // Cleared before removeStrike, so whatever that call sets off no longer
                        // sees an eraser on its way.
                        mEraserInFlight = false;
                        mHost.removeStrike();
                    }),
                    MoveTo::create(RETURN_SECONDS, screen->convertToNodeSpace(offScreen)),
                    CallFunc::create([this] { mCarrier.animationFinished(); })});
}

// --- what is in effect, saved and restored

PowerUpEffects PowerUps::effectsInForce() const {
    PowerUpEffects effects;
    const LetterBank& bank = mHost.letterBank();
    effects.letters = bank.getString();
    // Bounded by the array and by the bank, so a shorter bank leaves the remaining entries at
    // their defaults.
    for (int i = 0; i < PowerUpEffects::NUM_TILES && i < bank.getSize(); ++i) {
        if (const Letter* tile = bank.getLetterAtIndex(i))
            effects.multipliers[static_cast<size_t>(i)] = tile->getMultiplier();
    }
    // A pass throwing its strike out is used up already.
    effects.hallPass = mHallPass.isHallPassEnabled() && !mHallPass.isAbsorbing();
    // Zero stands for no bell; restoreEffects starts a countdown only above zero.
    effects.bellTicks = mBell.isShowing() ? mBell.getRemaining() : 0;
    effects.eraserInFlight = mEraserInFlight;
    return effects;
}

void PowerUps::restoreEffects(const PowerUpEffects& effects) {
    LetterBank& bank = mHost.letterBank();
    if (effects.fitsBank(bank.getString())) {
        // The order is restored before the multipliers because those are stored by position and
        // would otherwise land on other letters. bank is used again after the rebuild, so
        // rebuildLetterBank must keep the same LetterBank object.
        if (effects.letters != bank.getString())
            mHost.rebuildLetterBank(effects.letters);
        for (int i = 0; i < PowerUpEffects::NUM_TILES && i < bank.getSize(); ++i) {
            const int multiplier = effects.multipliers[static_cast<size_t>(i)];
            if (Letter* tile = bank.getLetterAtIndex(i); tile && multiplier > 1)
                tile->updateMultiplier(multiplier);
        }
    } else if (!effects.letters.empty()) {
        // Logged only for a board that was saved and does not fit; empty letters mean there is
        // none to restore.
        engine::log("The saved board %s does not fit the bank %s; its multipliers are dropped",
                    effects.letters.c_str(), bank.getString().c_str());
    }
    // The hall pass and the bell do not depend on the letters, so they come back even when the
    // board was dropped.
    if (effects.hallPass)
        mHallPass.restore();
    if (effects.bellTicks > 0)
        mBell.restore(effects.bellTicks);
}

// --- labels and tiles

void PowerUps::refreshSupplies() {
    const Consumables& inventory = mHost.consumables();
    for (size_t i = 0; i < TILES.size(); ++i) {
        // A damaged setting can hold a negative count; the player holds none of that item.
        const std::string text = std::to_string(std::max(0, inventory.getNumberAvailable(TILES[i].item)));
        ScreenLayout::setText(mCounts[i], text);
        ScreenLayout::setText(mHelpCounts[i], text);
    }
}

void PowerUps::highlightItem(bool on, Consumables::Item item) {
    CustomSprite* tile = tileFor(item);
    if (on) {
        // Switching on also schedules the return to white. Switching off whitens the tile at once
        // and leaves a pending timer to run out.
        if (Node* screen = mHost.screenNode())
            screen->scheduleOnce([this](float dt) { highlightTimer(dt); }, HIGHLIGHT_SECONDS, HIGHLIGHT_KEY);
    }
    if (tile)
        tile->setColor(on ? Color3B::RED : Color3B::WHITE);
}

void PowerUps::highlightTimer(float /*dt*/) {
    if (Node* screen = mHost.screenNode())
        screen->unschedule(HIGHLIGHT_KEY);
    // Whitens all the bound tiles, as the timer does not know which item was highlighted.
    for (CustomSprite* tile : mTiles) {
        if (tile)
            tile->setColor(Color3B::WHITE);
    }
}

void PowerUps::resetTile(CustomSprite* tile) {
    if (!tile)
        return;
    // Undoes both changes made by disableHintTiles; a tile missing from the layout is passed over.
    tile->setEnabled(true);
    tile->setOpacity(255);
}

void PowerUps::resetHintTile() {
    resetTile(tileFor(Consumables::HINT));
}

void PowerUps::resetTutorTile() {
    resetTile(tileFor(Consumables::TUTOR));
}

void PowerUps::resetShuffleTile() {
    // This alone does not make shuffle usable: handleTouch asks hintTilesEnabled, which looks at
    // the hint and tutor tiles.
    resetTile(tileFor(Consumables::SHUFFLE));
}
