/*
 * Registers the CustomLabel loader before reading the level report's layout, so that the layout's
 * word slots can be created.
 */
#include "results/LevelClearedSceneLoader.h"

#include "ui/CustomLabelLoader.h"

LevelClearedScene* LevelClearedSceneLoader::load() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("CustomLabel",
                                                                 std::make_unique<CustomLabelLoader>());
    return loadScreen<LevelClearedSceneLoader>("LevelClearedScene");
}
