#pragma once

#include <array>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine
class BellCountdown;
class PlayScreenHost;

// The notepad that explains the power-ups: touching a power-up's twin beside it shows what the
// power-up does. The round stands still while it shows.
class HelpOverlay {
public:
    static constexpr int NUM_ENTRIES = 7;
    static constexpr const char* INTRODUCTION =
        "Click on the items located to left and right to learn what the item does.";
    // Shown after the introduction where the game is played with a keyboard (the desktop).
    static constexpr const char* KEYBOARD_KEYS =
        "Keys: A-Z take a letter, Backspace takes the last letter back, Enter confirms, Space "
        "shuffles, Esc goes back, F11 full screen.";
    // The introduction, with the keys on the desktop.
    static std::string introduction();
    // Descriptions by help tile, in the order of HELP_TILES.
    static const std::array<const char*, NUM_ENTRIES> mUsedWordsHints;
    static const std::array<const char*, NUM_ENTRIES> HELP_TILES;

    HelpOverlay(PlayScreenHost& host, BellCountdown& bell) : mHost(host), mBell(bell) {}
    void bind();

    bool isShown() const;
    void show();
    void hide();
    // A touch on one of the overlay's nodes; false when the node is not the overlay's.
    bool handleTouch(engine::Node* node);
    // The nodes whose touches come to handleTouch.
    std::array<engine::Node*, NUM_ENTRIES + 1> touchTargets() const;

private:
    // The message fills at most this share of the notepad, from twice its size down.
    static constexpr float BOX_FRACTION = 0.6f;
    static constexpr float START_SCALE = 2.0f;
    void showMessage(const std::string& text);
    void showTiles(bool shown);

    PlayScreenHost& mHost;
    BellCountdown& mBell;
    // Owned by the layout
    engine::Node* mBox = nullptr;
    engine::Node* mUsedWords = nullptr;
    engine::Label* mMessage = nullptr;
    engine::Node* mCloseIcon = nullptr;
    std::array<engine::Node*, NUM_ENTRIES> mTiles{};
};
