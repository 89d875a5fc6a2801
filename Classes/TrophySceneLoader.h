#pragma once

#include "LayoutScreenLoader.h"
#include "TrophyScene.h"

class TrophySceneLoader : public LayoutScreenLoader<TrophyScene> {
public:
    // The screen read from "TrophyScene.ccbi".
    static TrophyScene* load();
};
