#pragma once

#include "engine/Node.h"

#include <functional>
#include <string>

namespace engine {

using MenuCallback = std::function<void(Ref* sender)>;

// A touchable item of a Menu: selected while a touch is held on it, activated when it ends on it.
class MenuItem : public Node {
public:
    static MenuItem* create(const MenuCallback& callback = nullptr);
    bool init() override;
    bool initWithCallback(const MenuCallback& callback);
    const char* getClassName() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    bool isSelected() const { return mSelected; }
    void setCallback(const MenuCallback& callback) { mCallback = callback; }
    // Hit box in the parent's space.
    Rect rect() const;
    // Selector name the item was bound to by a layout ("onConfirmSelected:"); reported by the dump.
    void setSelectorName(const std::string& name) { mSelectorName = name; }
    const std::string& getSelectorName() const { return mSelectorName; }

protected:
    MenuCallback mCallback;
    bool mEnabled = true;
    bool mSelected = false;
    std::string mSelectorName;
};

} // namespace engine
