#pragma once

#include "dialogs/SavedGameDialog.h"
#include "play/PlayNodes.h"

#include <functional>

class GameScene;

// The resume panel over a saved game: RESUME, NEW GAME or CONTINUE, and the question asked before
// a choice throws the saved game away.
class ResumeChoices {
public:
    ResumeChoices(GameScene& screen, PlayNodes& nodes) : mScreen(screen), mNodes(nodes) {}
    ResumeChoices(const ResumeChoices&) = delete;
    ResumeChoices& operator=(const ResumeChoices&) = delete;

    // showResumeNewScreen: the panel and its buttons (the rules beside them), the board's touches
    // off while it shows.
    void show(bool shown);
    // The panel takes the touches that land on it: nothing under it (the power-up tiles) answers.
    void attach();
    void newGame();
    void continueGame();
    // The player asked to resume with nothing saved: said so, then a new game.
    void tellNothingSaved();
    // The back key on the question or the notice: as its close icon. False when neither shows.
    bool dismissDialog();

private:
    void askBeforeDiscarding(const char* buttonImage, std::function<void()> discard);
    void startOver();

    GameScene& mScreen;
    PlayNodes& mNodes;
    SavedGameDialog mDialog;
};
