#include "play/GameSceneLoader.h"

#include "play/GameScene.h"
#include "ui/CustomLabelLoader.h"
#include "ui/CustomSpriteLoader.h"
#include "ui/ScreenLayout.h"

#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/NodeLoaderLibrary.h"

#include <memory>

engine::Node* GameSceneLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/) {
    return GameScene::create();
}

void GameSceneLoader::registerLoaders() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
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
    auto* screen = dynamic_cast<GameScene*>(root);
    if (!screen) {
        engine::log("GameScene.ccbi holds no play screen; the screen starts without its layout");
        screen = GameScene::create();
    }
    ScreenLayout::reportDamagedLayout(screen, LAYOUT_FILE, reader.getLastPath(), reader.getErrors());
    return screen;
}
