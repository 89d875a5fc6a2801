#pragma once

#include "menus/MainMenuScene.h"
#include "ui/LayoutScreenLoader.h"

class MainMenuSceneLoader : public LayoutScreenLoader<MainMenuScene> {
public:
    // The screen read from "MainMenuScene.ccbi".
    static MainMenuScene* load();
};
