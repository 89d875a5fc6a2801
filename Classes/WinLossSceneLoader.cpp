/*
 * Loads the win/loss layout by its bare name, without ".ccbi".
 */
#include "WinLossSceneLoader.h"

WinLossScene* WinLossSceneLoader::load() {
    return loadScreen<WinLossSceneLoader>("WinLossScene");
}
