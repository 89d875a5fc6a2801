#pragma once

#include "engine/Layer.h"
#include "engine/LayoutOwner.h"

namespace engine {
class Scene;
}

// The versus tally screen: the wins, losses and ties counted so far, and a way back to the main menu.
class WinLossScene : public engine::Layer, public engine::SelectorResolver {
public:
    static WinLossScene* create();
    static engine::Scene* scene();
    static WinLossScene* sharedScene() { return sharedInstance; }
    const char* getClassName() const override { return "WinLossScene"; }
    void onEnter() override;

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::Ref* target,
                                                        const char* selectorName) override;
    engine::Control::Handler onResolveCCBCCControlSelector(engine::Ref* target,
                                                           const char* selectorName) override;
    void onBackSelected(engine::Ref* sender);

private:
    void showTally();

    static WinLossScene* sharedInstance;
};
