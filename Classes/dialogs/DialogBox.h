#pragma once

#include "engine/Button.h"
#include "engine/CheckBox.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

#include <string>

namespace engine {
class Label;
}

// The game's one modal panel: a background picture onto which a screen adds a title, texts, an
// icon, a button, a check box, a close icon and the school bus. Every place is a fraction of the
// picture's size, so one call serves every display class; font sizes come in already scaled.
class DialogBox : public engine::Sprite {
public:
    // Autoreleased; nullptr when the picture cannot be loaded.
    static DialogBox* dialogBoxWithFile(const std::string& image);
    const char* getClassName() const override { return "DialogBox"; }

    void initDialog();
    void initDialogNoBus();
    void initDialogBasic();
    float getWidth() const;
    float getHeight() const;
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

    engine::Label* getTitle() const { return mTitle; }
    engine::Label* getLabel() const { return mLabel1; }
    engine::Label* getLabel2() const { return mLabel2; }
    engine::CheckBox* getCheckBox() const { return mCheckBox; }
    engine::Button* getButton() const { return mButton; }
    engine::Button* getCloseIcon() const { return mCloseIcon; }
    engine::Sprite* getBus() const { return mBus; }
    engine::Sprite* getIcon() const { return mIcon; }

    DialogBox() = default;

private:
    void readFontScale();
    void placeIcon(const std::string& image, float fx, float fy, float scale);

    // Children of the dialog, null until added.
    engine::Label* mTitle = nullptr;
    engine::Label* mLabel1 = nullptr;
    engine::Label* mLabel2 = nullptr;
    engine::CheckBox* mCheckBox = nullptr;
    engine::Button* mButton = nullptr;
    engine::Button* mCloseIcon = nullptr;
    engine::Sprite* mBus = nullptr;
    engine::Sprite* mIcon = nullptr;
    float mFontScale = 1.0f;
};
