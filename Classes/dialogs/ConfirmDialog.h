#pragma once

#include "engine/Ref.h"

#include <functional>
#include <string>

class DialogBox;
namespace engine {
class Node;
}

// A question in the game's dialog style: a title, what the choice does, the button that goes
// ahead and a close icon that changes nothing; or a notice with only the close icon. The back key
// answers as the close icon does.
class ConfirmDialog {
public:
    // Node names, for tests and the automation driver's taps.
    struct Names {
        const char* dialog;
        const char* close;
        const char* button;
    };

    explicit ConfirmDialog(Names names);
    ~ConfirmDialog();
    ConfirmDialog(const ConfirmDialog&) = delete;
    ConfirmDialog& operator=(const ConfirmDialog&) = delete;

    // onConfirm runs when the player presses the button; the close icon closes the dialog and
    // runs onKeep. False when one is shown already (or the dialog could not be built).
    bool ask(engine::Node* screen, const std::string& title, const std::string& text,
             const std::string& buttonImage, std::function<void()> onConfirm,
             std::function<void()> onKeep = nullptr);
    // onClosed runs when the player closes the notice.
    bool tell(engine::Node* screen, const std::string& title, const std::string& text,
              std::function<void()> onClosed);
    void close();
    // As the close icon does.
    void dismiss();
    bool isShown() const { return static_cast<bool>(mDialog); }
    DialogBox* getDialog() const;

private:
    DialogBox* open(engine::Node* screen, const std::string& title, const std::string& text);
    void finish(const std::function<void()>& then);

    Names mNames;
    engine::RefPtr<DialogBox> mDialog;
    std::function<void()> mOnDismiss; // what the close icon runs
};
