/*
 * Starts the game: screens are registered by name, a view is opened if there is none, and the
 * first scene is created through the registry and run. Registration must come first, because both
 * the choice and the creation of the scene consult the registry.
 */
#include "AppDelegate.h"

#include "DemoScene.h"
#include "MainMenuScene.h"
#include "GameScene.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"

using namespace engine;

bool AppDelegate::applicationDidFinishLaunching() {
    registerDemoScene();
    MainMenuScene::registerScreens();
    GameScene::registerScreen();
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        director->setOpenGLView(View::create("Quillory"));
    }
    View* view = director->getOpenGLView();
    const Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width, frame.height, ResolutionPolicy::EXACT_FIT);
    director->setAnimationInterval(1.0 / 60.0);

    SceneRegistry& screens = SceneRegistry::getInstance();
    std::string first = getLaunchOptions().sceneName;
    if (first.empty()) {
        // With no scene named at launch, the main menu is taken if it is registered and the demo
        // scene otherwise.
        first = screens.hasScene("MainMenuScene") ? "MainMenuScene" : "DemoScene";
    }
    Scene* scene = screens.createScene(first);
    if (!scene) {
        log("AppDelegate: cannot start on '%s'", first.c_str());
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}
