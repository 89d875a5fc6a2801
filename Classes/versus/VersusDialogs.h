#pragma once

#include "engine/Ref.h"

#include <string>

namespace engine {
class Label;
}
class DialogBox;
class PlayScreenHost;

// The two dialogs of a versus level: the words this player missed, with the tournament's
// countdown, and the notice to wait for the opponent. Neither has a close icon: the tournament's
// end takes the player on; the back key closes them.
class VersusDialogs {
public:
    static constexpr const char* RESULTS_NAME = "resultsDialog";
    static constexpr const char* WAITING_NAME = "waitingDialog";

    explicit VersusDialogs(PlayScreenHost& host);
    ~VersusDialogs();
    VersusDialogs(const VersusDialogs&) = delete;
    VersusDialogs& operator=(const VersusDialogs&) = delete;

    void showResultsDialog();
    void showWaitingDialog(const std::string& text);
    // Shows the tournament's time left on the results dialog (every second while it is up).
    void updateCountdown(int secondsLeft);
    // The back key: closes the results dialog, else the waiting notice; false when neither shows.
    bool closeTop();
    DialogBox* getResultsDialog() const { return mResults.get(); }
    DialogBox* getWaitingDialog() const { return mWaiting.get(); }
    engine::Label* getCountdown() const { return mCountdown; }

private:
    DialogBox* createBox(const char* name);
    void addMissedWords(DialogBox& box);

    PlayScreenHost& mHost;
    engine::RefPtr<DialogBox> mResults;
    engine::RefPtr<DialogBox> mWaiting;
    engine::Label* mCountdown = nullptr; // child of the results dialog
};
