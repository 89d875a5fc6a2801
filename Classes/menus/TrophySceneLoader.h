#pragma once

#include "menus/TrophyScene.h"
#include "ui/LayoutScreenLoader.h"

class TrophySceneLoader : public LayoutScreenLoader<TrophyScene> {
public:
    // The screen read from "TrophyScene.ccbi".
    static TrophyScene* load();
};
