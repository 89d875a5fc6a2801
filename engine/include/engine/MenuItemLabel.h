/*
 * Puts a Label child behind the MenuItem interface, so code holding a plain MenuItem pointer
 * changes the label's look through the virtual selected, unselected and setEnabled.
 */
#pragma once

#include "engine/Label.h"
#include "engine/MenuItem.h"

namespace engine {

// Item drawn by a label; grows slightly while touched, greys when disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Label* label, const MenuCallback& callback = nullptr);
    bool init() override;
    bool initWithLabel(Label* label, const MenuCallback& callback);
    const char* getClassName() const override { return "MenuItemLabel"; }
    void setLabel(Label* label);
    Label* getLabel() const { return mLabel; }
    void setString(const std::string& text);
    const std::string& getString() const;
    // Only stores the colour: an item that is already disabled is not repainted by this call, so
    // set it before disabling.
    void setDisabledColor(const Color3B& color) { mDisabledColor = color; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    Label* mLabel = nullptr; // child
    Color3B mColorBackup = Color3B::WHITE;
    Color3B mDisabledColor = Color3B(126, 126, 126);
    float mOriginalScale = 1.0f;
};

} // namespace engine
