/*
 * Connects the play screen to the layout reader, the scene registry and the automation driver.
 * load() registers the node loaders before it reads the layout, and puts a bare GameScene in place
 * of a root that is not one, so the damage report and the caller get whichever screen resulted.
 * registerScreen() stores callbacks that run later, when the scene or the command is asked for.
 */
#include "play/GameSceneLoader.h"

#include "play/GameScene.h"
#include "ui/CustomLabelLoader.h"
#include "ui/CustomSpriteLoader.h"
#include "ui/ScreenLayout.h"

#include "engine/AutomationDriver.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/SceneRegistry.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

engine::Node* GameSceneLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/) {
    return GameScene::create();
}

void GameSceneLoader::registerLoaders() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    // Both load() and registerScreen() come through here, so each name is looked up first and a
    // loader already registered under it stays.
    if (!library->getNodeLoader("GameScene"))
        library->registerNodeLoader("GameScene", std::make_unique<GameSceneLoader>());
    if (!library->getNodeLoader("CustomSprite"))
        library->registerNodeLoader("CustomSprite", std::make_unique<CustomSpriteLoader>());
    if (!library->getNodeLoader("CustomLabel"))
        library->registerNodeLoader("CustomLabel", std::make_unique<CustomLabelLoader>());
}

GameScene* GameSceneLoader::load() {
    engine::log("Loading the GameScene...");
    registerLoaders();
    engine::LayoutReader reader;
    engine::Node* root = reader.readNodeGraphFromFile(LAYOUT_FILE);
    engine::log("GameScene.ccbi path = %s", reader.getLastPath().c_str());
    // The cast gives null for a null root as well as for a root of another class, so both cases
    // take the same fallback.
    auto* screen = dynamic_cast<GameScene*>(root);
    if (!screen) {
        engine::log("GameScene.ccbi holds no play screen; the screen starts without its layout");
        screen = GameScene::create();
    }
    ScreenLayout::reportDamagedLayout(screen, LAYOUT_FILE, reader.getLastPath(), reader.getErrors());
    return screen;
}

void GameSceneLoader::registerScreen() {
    registerLoaders();
    engine::SceneRegistry::getInstance().registerScene("GameScene", [] { return GameScene::scene(nullptr); });
    engine::AutomationDriver::getInstance().registerCommand(
        "spell", [](const std::vector<std::string>& args, std::ostream& /*out*/) -> std::string {
            if (args.size() != 1)
                return "usage: spell WORD";
            // The screen is looked up on each call rather than captured, since none need exist
            // when the command is registered.
            GameScene* screen = GameScene::sharedScene();
            if (!screen || !screen->isRunning())
                return "no play screen is running";
            return screen->spellByTouch(args[0]);
        });
}
