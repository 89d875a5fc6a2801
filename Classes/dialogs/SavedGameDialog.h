#pragma once

#include "dialogs/ConfirmDialog.h"

#include <functional>
#include <string>

class DialogBox;
namespace engine {
class Node;
}

// The resume panel's questions about the saved game: before a choice throws it away, what will be
// lost (its level and score) with the button that goes ahead and a close icon that keeps it; and,
// when RESUME finds nothing saved, a notice saying so.
class SavedGameDialog {
public:
    static constexpr const char* NODE_NAME = "savedGameDialog";
    // Names of its buttons, for the automation driver's taps.
    static constexpr const char* CLOSE_NAME = "savedGameKeep";
    static constexpr const char* BUTTON_NAME = "savedGameDiscard";

    SavedGameDialog();
    ~SavedGameDialog();
    SavedGameDialog(const SavedGameDialog&) = delete;
    SavedGameDialog& operator=(const SavedGameDialog&) = delete;

    // onDiscard runs when the player confirms with the button (DISCARD); the close icon keeps the
    // game and only closes the dialog.
    void askBeforeDiscarding(engine::Node* screen, int level, const std::string& score,
                             const std::string& buttonImage, std::function<void()> onDiscard);
    // onClosed runs when the player closes the notice.
    void tellNothingSaved(engine::Node* screen, std::function<void()> onClosed);
    void close() { mDialog.close(); }
    // As the close icon does (the back key): the question keeps the game, the notice goes on.
    void dismiss() { mDialog.dismiss(); }
    bool isShown() const { return mDialog.isShown(); }
    DialogBox* getDialog() const { return mDialog.getDialog(); }

    static std::string lossText(int level, const std::string& score);

private:
    ConfirmDialog mDialog{{NODE_NAME, CLOSE_NAME, BUTTON_NAME}};
};
