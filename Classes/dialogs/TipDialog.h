#pragma once

#include "engine/Ref.h"

#include <array>

class DialogBox;
class PlayScreenHost;

// The tip shown at the start of a solo level: each tip once, in order, until all were shown or
// the player ticks "Check to prevent future hints". The flags live in the game record and the
// settings store.
class TipDialog {
public:
    static constexpr int NUM_TIPS = 6;
    static constexpr int NO_TIP = -1;
    static constexpr const char* NODE_NAME = "tipDialog";
    static const std::array<const char*, NUM_TIPS> mHintsForDialog;
    static const std::array<const char*, NUM_TIPS> mHintsForDialogImages;

    explicit TipDialog(PlayScreenHost& host);
    ~TipDialog();
    TipDialog(const TipDialog&) = delete;
    TipDialog& operator=(const TipDialog&) = delete;

    static void readHintDialogDataFromFlash();
    static void persistHintDialogDataToFlash();
    // The next tip to show, or NO_TIP.
    static int tipToShow();

    // Shows the next tip, if any; false when there was none.
    bool show();
    void close();
    void setTipsDisabled(bool disabled);
    bool isShown() const { return static_cast<bool>(mDialog); }
    DialogBox* getDialog() const { return mDialog.get(); }

private:
    PlayScreenHost& mHost;
    engine::RefPtr<DialogBox> mDialog;
};
