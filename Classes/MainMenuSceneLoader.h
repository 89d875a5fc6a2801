#pragma once

#include "LayoutScreenLoader.h"
#include "MainMenuScene.h"

class MainMenuSceneLoader : public LayoutScreenLoader<MainMenuScene> {
public:
    // The screen read from "MainMenuScene.ccbi".
    static MainMenuScene* load();
};
