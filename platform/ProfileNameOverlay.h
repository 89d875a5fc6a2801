#pragma once

#include "engine/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

// Asks for the local player's name over the running screen: letters typed add to it, Backspace
// takes one back, Enter or OK confirms, the back key cancels. Takes every touch while shown.
class ProfileNameOverlay : public engine::Layer {
public:
    static constexpr const char* NODE_NAME = "profileOverlay";
    static constexpr size_t MAX_LENGTH = 16;

    using Confirmed = std::function<void(const std::string& name)>;
    using Cancelled = std::function<void()>;

    static ProfileNameOverlay* create(const std::string& name, Confirmed onConfirmed, Cancelled onCancelled);
    bool show();
    void confirm();
    void cancel();
    void typeLetter(char letter);
    void eraseLetter();
    const std::string& getPlayerName() const { return mName; }

    bool init(const std::string& name, Confirmed onConfirmed, Cancelled onCancelled);
    const char* getClassName() const override { return "ProfileNameOverlay"; }

    // Letters, digits, blanks, '-' and '_' only, at most MAX_LENGTH; blanks trimmed.
    static std::string cleanName(const std::string& name);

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
