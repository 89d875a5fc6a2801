#pragma once

#include "engine/Sprite.h"
#include "engine/Widget.h"

#include <functional>
#include <string>

namespace engine {

// Check box from five pictures: background, background pressed, cross (the tick), background
// disabled, cross disabled. A touch ending on it toggles the selection and reports it.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using CheckBoxCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled);
    bool init() override;
    bool initWithImages(const std::string& background, const std::string& backgroundSelected,
                        const std::string& cross, const std::string& backgroundDisabled,
                        const std::string& crossDisabled);
    const char* getClassName() const override { return "CheckBox"; }
    // Replaces the five pictures (an empty name leaves that picture out).
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled);
    void setSelected(bool selected); // no event
    bool isSelected() const { return mSelected; }
    void addEventListener(const CheckBoxCallback& callback) { mCallback = callback; }
    void setEnabled(bool enabled) override;

protected:
    void onPressStateChanged() override;
    void releaseUpEvent() override;

private:
    void updateShownImages();
    bool mSelected = false;
    CheckBoxCallback mCallback;
    Sprite* mBackground = nullptr; // children
    Sprite* mBackgroundSelected = nullptr;
    Sprite* mCross = nullptr;
    Sprite* mBackgroundDisabled = nullptr;
    Sprite* mCrossDisabled = nullptr;
};

} // namespace engine
