/*
 * Loads the trophy screen through the shared layout loader, under the name "TrophyScene".
 */
#include "menus/TrophySceneLoader.h"

TrophyScene* TrophySceneLoader::load() {
    return loadScreen<TrophySceneLoader>("TrophyScene");
}
