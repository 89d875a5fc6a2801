/*
 * Loads the versus tally screen through the shared loadScreen template.
 */
#include "results/WinLossSceneLoader.h"

WinLossScene* WinLossSceneLoader::load() {
    return loadScreen<WinLossSceneLoader>("WinLossScene");
}
