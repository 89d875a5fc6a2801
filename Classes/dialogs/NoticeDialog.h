#pragma once

#include "engine/Ref.h"

#include <string>

class DialogBox;
namespace engine {
class Node;
}

// A notice over a screen: a title, a few lines and a close icon, in the middle of the screen and
// above everything on it. One at a time; closing it only closes it.
class NoticeDialog {
public:
    static constexpr const char* CLOSE_NAME = "noticeClose";

    NoticeDialog();
    ~NoticeDialog();
    NoticeDialog(const NoticeDialog&) = delete;
    NoticeDialog& operator=(const NoticeDialog&) = delete;

    // False (logged) when one is already shown or its picture is missing.
    bool tell(engine::Node* screen, const std::string& name, const std::string& title,
              const std::string& text);
    void close();
    bool isShown() const { return static_cast<bool>(mDialog); }

private:
    engine::RefPtr<DialogBox> mDialog;
};
