#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;

// Container that routes one touch at a time to its visible, enabled items (topmost first).
// It swallows touches that begin on an item.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... I> static Menu* create(MenuItem* first, I*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    const char* getClassName() const override { return "Menu"; }

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    void alignItemsVertically(float padding = 5.0f);
    void alignItemsHorizontally(float padding = 5.0f);
    MenuItem* getItemForTouch(const class Touch* touch) const;

    void onEnter() override;
    void onExit() override;

protected:
    ~Menu() override;

private:
    bool mEnabled = true;
    MenuItem* mSelectedItem = nullptr;
    EventListenerTouchOneByOne* mListener = nullptr; // retained
};

} // namespace engine
