#include "menus/MainMenuSceneLoader.h"

MainMenuScene* MainMenuSceneLoader::load() {
    return loadScreen<MainMenuSceneLoader>("MainMenuScene");
}
