/*
 * Shows the win/loss screen, scales its images and labels on entry and returns to the main menu on
 * Back. scene() keeps the loaded layer in sharedInstance, which also tells onBackSelected whether
 * this layer is still the current one.
 */
#include "WinLossScene.h"

#include "MainMenuScene.h"
#include "ScreenLayout.h"
#include "WinLossSceneLoader.h"

#include "engine/Scene.h"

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
    ScreenLayout::scaleImagesIn(this);
    ScreenLayout::scaleLabelsIn(this, ScreenLayout::fontScaleX());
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
    if (sharedInstance != this)
        return; // already on the way out
    // Cleared before the replacement, so a second tap during it fails the check above and cannot
    // replace the scene again.
    sharedInstance = nullptr;
    ScreenLayout::replaceWithoutTransition(MainMenuScene::scene());
}
