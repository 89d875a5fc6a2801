/*
 * Words the two messages about a saved game and hands them to a shared confirm dialog, which does
 * the showing and closing.
 */
#include "dialogs/SavedGameDialog.h"

#include <utility>

SavedGameDialog::SavedGameDialog() = default;
SavedGameDialog::~SavedGameDialog() = default;

// The score arrives as text and is inserted as given: level 7 and "1200" read "LEVEL 7 with a
// score of 1200".
std::string SavedGameDialog::lossText(int level, const std::string& score) {
    return "The saved game at LEVEL " + std::to_string(level) + " with a score of " + score +
           " will be lost.";
}

void SavedGameDialog::askBeforeDiscarding(engine::Node* screen, int level, const std::string& score,
                                          const std::string& buttonImage, std::function<void()> onDiscard) {
    mDialog.ask(screen, "DISCARD SAVED GAME?", lossText(level, score), buttonImage, std::move(onDiscard));
}

void SavedGameDialog::tellNothingSaved(engine::Node* screen, std::function<void()> onClosed) {
    mDialog.tell(screen, "NOTHING TO RESUME", "There is no saved game. A new game starts.",
                 std::move(onClosed));
}
