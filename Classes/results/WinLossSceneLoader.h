#pragma once

#include "results/WinLossScene.h"
#include "ui/LayoutScreenLoader.h"

class WinLossSceneLoader : public LayoutScreenLoader<WinLossScene> {
public:
    // The screen read from "WinLossScene.ccbi".
    static WinLossScene* load();
};
