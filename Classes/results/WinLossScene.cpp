/*
 * Shows the stored versus tally and leads back to the main menu. scene() loads the layout and
 * records the instance; on entry the labels are filled, then scaled. The layout's back button
 * reaches onBackSelected through the selector resolver.
 */
#include "results/WinLossScene.h"

#include "menus/MainMenuScene.h"
#include "results/WinLossSceneLoader.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

#include <cstring>

using namespace engine;

WinLossScene* WinLossScene::sharedInstance = nullptr;

WinLossScene* WinLossScene::create() {
    return makeAutoreleased<WinLossScene>();
}

Scene* WinLossScene::scene() {
    Scene* scene = Scene::create();
    sharedInstance = WinLossSceneLoader::load();
    scene->addChild(sharedInstance);
    return scene;
}

void WinLossScene::onEnter() {
    Layer::onEnter();
    showTally();
    ScreenLayout::scaleImagesIn(this);
    ScreenLayout::scaleLabelsIn(this, TypeScale::factor());
}

void WinLossScene::showTally() {
    UserDefault& settings = UserDefault::getInstance();
    // Each key names the stored integer and, with "Count" added, its label: "wins" fills
    // "winsCount", or shows 0 when nothing is stored.
    for (const char* key : {"wins", "loses", "ties"}) {
        if (auto* count = dynamic_cast<Label*>(findNodeByName(std::string(key) + "Count")))
            count->setString(std::to_string(settings.getIntegerForKey(key, 0)));
    }
}

MenuCallback WinLossScene::onResolveCCBCCMenuItemSelector(Ref* /*target*/, const char* selector) {
    if (std::strcmp(selector, "onBackSelected:") == 0)
        return [this](Ref* sender) { onBackSelected(sender); };
    return nullptr;
}

Control::Handler WinLossScene::onResolveCCBCCControlSelector(Ref* /*target*/, const char* /*selector*/) {
    return nullptr;
}

void WinLossScene::onBackSelected(Ref* /*sender*/) {
    // The shared pointer doubles as a leave-once flag: the first call clears it, so a repeated tap
    // builds no second main menu.
    if (sharedInstance != this)
        return; // already on the way out
    sharedInstance = nullptr;
    ScreenLayout::replaceWithoutTransition(MainMenuScene::scene());
}
