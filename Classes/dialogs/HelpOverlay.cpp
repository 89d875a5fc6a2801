/*
 * Runs the power-up help as one of two states of the play screen. Showing it swaps the word list
 * for a board with a message, reveals the tiles, hides the letters and pauses both the level timer
 * and the bell; hiding it reverses this but restarts just one of the two clocks. The nodes belong
 * to the host's layout and are looked up once by bind, which has to run before show can do
 * anything. Touches arrive through handleTouch, which closes the help or changes the message.
 */
#include "dialogs/HelpOverlay.h"

#include "BuildSettings.h"

#include "app/MusicManager.h"
#include "play/PlayScreenHost.h"
#include "powerups/BellCountdown.h"
#include "ui/ScreenLayout.h"
#include "ui/ScreenVeil.h"

#include "engine/Application.h"
#include "engine/Label.h"

using namespace engine;

// Layout node names. The index ties a tile to its text in mUsedWordsHints and to its slot in
// mTiles, so the two tables must be reordered together.
const std::array<const char*, HelpOverlay::NUM_ENTRIES> HelpOverlay::HELP_TILES = {
    "hintTileHelp",   "tutorTileHelp", "bellTileHelp", "shuffleTileHelp",
    "eraserTileHelp", "bookTileHelp",  "busTileHelp",
};

const std::array<const char*, HelpOverlay::NUM_ENTRIES> HelpOverlay::mUsedWordsHints = {
    "The bulb will give you a hint to find the longest word remaining from the letter bank.  The 1st "
    "two letters of the word will be marked with a white tag and numbered.",
    "The tutor will give you a hint in finding the required word.  The 1st two letters of the word "
    "will be marked with a sky-blue tag and numbered.",
    "The bell will extend the level by 15 seconds.  The regular game timer will be paused, and a count "
    "down of 10 ticks will display the bonus time.",
    "The shuffle will randomly mix up the letters in the letter bank.  This may make it easier to "
    "find words.",
    "The eraser will erase an existing strike.",
    "The book is used to block a strike.  If the book is active the next strike that you get during "
    "the level will be thrown out.",
    "The bus is used to multiply letter values. It will drop a multiplier from 2x to 4x over a random "
    "letter.  If you spell a word with a letter containing a multiplier then the word value is "
    "multiplied by that amount. ",
};

std::string HelpOverlay::introduction() {
    const Application* application = Application::getInstance();
    // Without an application instance the desktop text is used, so the call also works before one
    // exists.
    const bool desktop =
        !application || application->getTargetPlatform() == Application::Platform::OS_DESKTOP;
    std::string text = desktop ? std::string(INTRODUCTION) + "\n\n" + KEYBOARD_KEYS : INTRODUCTION;
    // The build a player reports: the same words as --version (and the web page's cache) carries.
    return text + "\n\nVersion " + BuildSettings::VERSION;
}

void HelpOverlay::bind() {
    mBox = mHost.layoutNode("usedWordsBoxHelp");
    // The screen dims behind the help's board; the power-up twins, above it, stay bright.
    ScreenVeil::attach(mBox);
    mUsedWords = mHost.layoutNode("usedWordsBox");
    mMessage = dynamic_cast<Label*>(mHost.layoutNode("usedWordsHintMsg"));
    mCloseIcon = mHost.layoutNode("closeIconHelp");
    // A name the layout lacks leaves a null slot, which handleTouch can never match because it
    // turns null away first.
    for (size_t i = 0; i < HELP_TILES.size(); ++i) {
        mTiles[i] = mHost.layoutNode(HELP_TILES[i]);
        // Each twin lies over the power-up it explains, hiding it while the help shows.
        if (mTiles[i])
            mTiles[i]->setOverlay(true);
    }
}

// Tiles keep their indices 0 to 6 and the close icon comes last, at 7. Entries may be null, so a
// caller must check them.
std::array<Node*, HelpOverlay::NUM_ENTRIES + 1> HelpOverlay::touchTargets() const {
    std::array<Node*, NUM_ENTRIES + 1> targets{};
    for (size_t i = 0; i < mTiles.size(); ++i)
        targets[i] = mTiles[i];
    targets[NUM_ENTRIES] = mCloseIcon;
    return targets;
}

bool HelpOverlay::isShown() const {
    return ScreenLayout::isShown(mBox);
}

void HelpOverlay::showMessage(const std::string& text) {
    // With no board there is no size to fit to, so the text is set as it is.
    if (!mBox) {
        ScreenLayout::setText(mMessage, text);
        return;
    }
    // A board of 500 by 400 gives the message 300 by 240.
    const engine::Size box = mBox->getContentSize();
    ScreenLayout::fitTextToBox(
        mMessage, text, engine::Size(box.width * BOX_FRACTION, box.height * BOX_FRACTION), START_SCALE);
}

void HelpOverlay::showTiles(bool shown) {
    for (Node* tile : mTiles)
        ScreenLayout::show(tile, shown);
}

void HelpOverlay::show() {
    // A second call while shown would put the introduction back over the hint being read.
    if (isShown() || !mBox)
        return;
    showMessage(introduction());
    ScreenLayout::show(mBox, true);
    ScreenLayout::show(mUsedWords, false); // the help's chalkboard takes the notepad's place
    showTiles(true);
    mHost.pauseLevelTimer();
    mBell.pause();
    mHost.showLetters(false);
    mHost.refreshPauseButton(); // a pause under the help would restart the clock on its resume
}

void HelpOverlay::hide() {
    // Without this check a stray touch on the close icon would restart a clock that the help had
    // not stopped.
    if (!isShown())
        return;
    ScreenLayout::show(mBox, false);
    ScreenLayout::show(mUsedWords, true);
    showTiles(false);
    mHost.showLetters(true);
    // Just one clock may run: while the bell's countdown shows, the level timer stays paused and
    // the bell goes on instead.
    if (mBell.isShowing())
        mBell.resume();
    else
        mHost.resumeLevelTimer();
    mHost.refreshPauseButton();
}

bool HelpOverlay::handleTouch(Node* node) {
    if (!node)
        return false;
    if (node == mCloseIcon) {
        MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
        hide();
        return true;
    }
    for (size_t i = 0; i < mTiles.size(); ++i) {
        if (node != mTiles[i])
            continue;
        // With the help hidden, a tile's touch is still reported as handled but makes no sound and
        // changes no text.
        if (isShown()) {
            MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
            showMessage(mUsedWordsHints[i]);
        }
        return true;
    }
    return false;
}
