#pragma once

#include "results/LevelClearedScene.h"
#include "ui/LayoutScreenLoader.h"

class LevelClearedSceneLoader : public LayoutScreenLoader<LevelClearedScene> {
public:
    // The screen read from "LevelClearedScene.ccbi", with its CustomLabel word slots.
    static LevelClearedScene* load();
};
