#pragma once

#include "engine/NodeLoader.h"

class GameScene;

// Makes the play screen of "GameScene.ccbi" and registers the node classes its layout uses.
class GameSceneLoader : public engine::NodeLoader {
public:
    static constexpr const char* LAYOUT_FILE = "GameScene.ccbi";

    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;

    // Registers "GameScene", "CustomSprite" and "CustomLabel" with the layout reader (once).
    static void registerLoaders();
    // Makes the play screen reachable by name ("GameScene") and adds the automation command "spell".
    static void registerScreen();
    // Reads the layout into a new play screen; a missing file is logged and the screen is empty.
    static GameScene* load();
};
