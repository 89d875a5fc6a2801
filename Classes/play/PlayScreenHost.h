#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}
class Consumables;
class LetterBank;
class Word;

// What the play screen offers the parts it owns (power-ups, locker, dialogs, help and rules). The
// parts see the round only through this, so each can be driven by a small fake in tests.
class PlayScreenHost {
public:
    virtual ~PlayScreenHost() = default;

    // The screen's own node: parent of the parts' pictures and dialogs, target of their timers.
    virtual engine::Node* screenNode() = 0;
    // A node of the screen's layout by its name; nullptr when the layout has none.
    virtual engine::Node* layoutNode(const std::string& name) const = 0;
    // Display class of the device (0 to 12), which picks font sizes.
    virtual int displayClass() const = 0;

    // --- the round
    virtual int timeRemaining() const = 0;
    virtual void pauseLevelTimer() = 0;
    virtual void resumeLevelTimer() = 0;
    virtual bool isVersus() const = 0;
    // Versus play in a tournament that runs against its clock: the clock cannot be stopped.
    virtual bool isTimedTournament() const = 0;
    virtual bool isStrikeShown() const = 0;
    virtual void removeStrike() = 0;
    // A hall pass threw the strike out: clear the X and go on with the level.
    virtual void endForgivenStrike() = 0;
    // Saves the level in play (with what is in effect), as the clock's tick does.
    virtual void saveLevel() {}
    virtual void showLevelMessage() = 0;
    // Shows the pause button when pausing would do something, else hides it.
    virtual void refreshPauseButton() = 0;
    virtual void showLockerMessage() = 0;

    // --- words and tiles
    virtual LetterBank& letterBank() = 0;
    virtual const Word& word() const = 0;
    // Sends the tiles of the word being spelled home and lays the empty word out.
    virtual void clearWord() = 0;
    virtual const std::vector<std::string>& bankWords() const = 0;
    virtual const std::vector<std::string>& usedWords() const = 0;
    virtual const std::string& requiredWord() const = 0;
    virtual bool isRequiredWordFound() const = 0;
    virtual void rebuildLetterBank(const std::string& letters) = 0;
    virtual void showLetters(bool shown) = 0;
    // The tiles and the found words: hidden while a panel holds the clock (no thinking time).
    virtual void showBoard(bool shown) = 0;

    // --- inventory
    virtual Consumables& consumables() = 0;
    // Writes the apple and star totals into their labels and saves the inventory.
    virtual void refreshConsumables() = 0;

    // --- modal state
    virtual bool isDialogOpen() const = 0;
    virtual void setDialogOpen(bool open) = 0;
    virtual void setTouchEnabled(bool enabled) = 0;
    virtual bool isLockerOpen() const = 0;
    virtual bool isHelpShown() const = 0;
    virtual void showLockerDialog(const std::string& text, const std::string& image) = 0;
};
