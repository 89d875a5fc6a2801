#pragma once

#include "LayoutScreenLoader.h"
#include "WinLossScene.h"

class WinLossSceneLoader : public LayoutScreenLoader<WinLossScene> {
public:
    // The screen read from "WinLossScene.ccbi".
    static WinLossScene* load();
};
