#pragma once

#include "engine/Ref.h"

#include <array>
#include <functional>
#include <string>

class DialogBox;
class PlayScreenHost;

// The refusals of the power-ups and the locker, each a text and the icon shown with it.
struct LockerDialogEntry {
    const char* text;
    const char* image;
};
enum LockerDialogPair {
    NOT_ENOUGH_APPLES = 0,
    NOT_ENOUGH_STARS = 1,
    NOT_IN_TIMED_TOURNAMENT = 2,
    NO_STRIKE_TO_ERASE = 3,
    REQUIRED_WORD_ALREADY_FOUND = 4,
    BELL_ALREADY_ACTIVE = 5,
    OUT_OF_APPLE_ITEM = 6,
    OUT_OF_STAR_ITEM = 7,
    ONLY_REQUIRED_WORD_LEFT = 8,
    BUS_ON_ITS_WAY = 9,
    HINT_MARKS_SHOWING = 10,
    NUM_LOCKER_DIALOG_PAIRS = 11
};
extern const std::array<LockerDialogEntry, NUM_LOCKER_DIALOG_PAIRS> g_lockerDialogData;

// The small modal message of the locker and the power-ups: a text, an icon and a close icon.
class MessageDialog {
public:
    static constexpr const char* NODE_NAME = "lockerDialog";

    explicit MessageDialog(PlayScreenHost& host);
    ~MessageDialog();
    MessageDialog(const MessageDialog&) = delete;
    MessageDialog& operator=(const MessageDialog&) = delete;
    // Runs after the dialog went away (the locker takes its dial back).
    void setOnClosed(std::function<void()> onClosed) { mOnClosed = std::move(onClosed); }

    void show(const std::string& text, const std::string& image);
    void show(LockerDialogPair pair);
    void close();
    bool isShown() const { return static_cast<bool>(mDialog); }
    DialogBox* getDialog() const { return mDialog.get(); }

private:
    PlayScreenHost& mHost;
    engine::RefPtr<DialogBox> mDialog;
    std::function<void()> mOnClosed;
};
