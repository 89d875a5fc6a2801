#pragma once

#include "ui/ScreenVeil.h"

#include "engine/Button.h"
#include "engine/CheckBox.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

#include <string>
#include <vector>

namespace engine {
class Label;
} // namespace engine

// The game's one modal panel: a background picture onto which a screen adds a title, texts, an
// icon, a button, a check box, a close icon and the school bus. Every place is a fraction of the
// picture's size, so one call serves every display class; font sizes come in already scaled.
// While shown it dims the whole screen behind it, and before it is drawn it fits its text: the
// title under the top of the board (or the bus), the message under the title, both wrapped and
// shrunk where needed to stay inside the board and clear of the icon, button and check box.
class DialogBox : public engine::Sprite {
public:
    static constexpr const char* VEIL_NAME = ScreenVeil::NODE_NAME;
    // The titles' pale gold, 4.5:1 and more on the board's lightest green.
    static constexpr engine::Color3B TITLE_COLOUR{255, 240, 178};

    // Autoreleased; nullptr when the picture cannot be loaded.
    static DialogBox* dialogBoxWithFile(const std::string& image);
    // The check box's pictures as first shown (unticked and ticked), so a screen can have them
    // decoded before it is built.
    static std::vector<std::string> checkBoxPictureNames();
    const char* getClassName() const override { return "DialogBox"; }

    void initDialog();
    void initDialogNoBus();
    void initDialogBasic();
    float getWidth() const;
    float getHeight() const;
    // The scale that shows the dialog as wide as most of the screen, no taller than a share of it,
    // keeping its shape: alike on every display, tall phones included.
    float screenFitScale() const;
    float getFontScale() const { return mFontScale; }

    void addTitle(const std::string& fontFile, const std::string& text, float size,
                  const engine::Color3B& colour);
    void setTitle(const std::string& text);
    void addLabel(const std::string& fontFile, const std::string& text, float size);
    void addLabel2(const std::string& fontFile, const std::string& text, float size, float x, float y);
    void setLabelColor(const engine::Color3B& colour);
    void setTitlePosition(float x, float y);
    void setLabel1Position(float x, float y);
    void setLabel2Position(float x, float y);
    void addIcon(const std::string& image);
    void addIcon(const std::string& image, float fx, float fy, float scale);
    void addButton(const std::string& image);
    void addButton(const std::string& image, float fx, float fy, float scale, float ax, float ay);
    void addCheckBox(float x, float y);
    void addCloseIcon();
    void addBus();

    void addButtonListener(const engine::Widget::TouchEventCallback& callback);
    void addCheckBoxListener(const engine::CheckBox::CheckBoxCallback& callback);
    void addCloseIconListener(const engine::Widget::TouchEventCallback& callback);

    void hideAllExceptTitle();
    // Fits the text now (it is also done before the next frame is drawn after a change).
    void fitContent();

    void onEnter() override;
    void update(float dt) override;

    engine::Label* getTitle() const { return mTitle; }
    engine::Label* getLabel() const { return mLabel1; }
    engine::Label* getLabel2() const { return mLabel2; }
    engine::CheckBox* getCheckBox() const { return mCheckBox; }
    engine::Button* getButton() const { return mButton; }
    engine::Button* getCloseIcon() const { return mCloseIcon; }
    engine::Sprite* getBus() const { return mBus; }
    engine::Sprite* getIcon() const { return mIcon; }
    engine::LayerColor* getVeil() const { return mVeil; }

    DialogBox() = default;

private:
    void readFontScale();
    void placeIcon(const std::string& image, float fx, float fy, float scale);
    // The top of the highest part below y (dialog space), or the board's inner bottom edge.
    float floorBelow(float y) const;
    void fitTitle();
    void fitMessage();

    // Children of the dialog, null until added.
    engine::Label* mTitle = nullptr;
    engine::Label* mLabel1 = nullptr;
    engine::Label* mLabel2 = nullptr;
    engine::CheckBox* mCheckBox = nullptr;
    engine::Button* mButton = nullptr;
    engine::Button* mCloseIcon = nullptr;
    engine::Sprite* mBus = nullptr;
    engine::Sprite* mIcon = nullptr;
    ScreenVeil* mVeil = nullptr;
    float mFontScale = 1.0f;
    // Set by a screen that places the title or the message itself: the fit then keeps the place.
    bool mTitlePlaced = false;
    bool mLabelPlaced = false;
    bool mNeedsFit = true;
};
