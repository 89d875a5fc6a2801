#pragma once

#include "ProfileNameView.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

// Asks for the local player's name over the running screen: letters typed add to it, Backspace
// takes one back, Enter or OK confirms, the back key cancels. Takes every touch while shown.
class ProfileNameOverlay : public ProfileNameView {
public:
    static constexpr const char* NODE_NAME = "profileOverlay";

    static ProfileNameOverlay* create(const std::string& name, Confirmed onConfirmed, Cancelled onCancelled);
    bool show() override;
    void confirm();
    void cancel();
    void typeLetter(char letter);
    void eraseLetter();
    const std::string& getPlayerName() const { return mName; }

    bool init(const std::string& name, Confirmed onConfirmed, Cancelled onCancelled);
    const char* getClassName() const override { return "ProfileNameOverlay"; }

private:
    void build();
    void refresh();
    void finish();

    std::string mName;
    Confirmed mOnConfirmed;
    Cancelled mOnCancelled;
    engine::Label* mNameLabel = nullptr;
    engine::Node* mOk = nullptr;
    engine::Node* mCancel = nullptr;
    bool mFinished = false;
};
