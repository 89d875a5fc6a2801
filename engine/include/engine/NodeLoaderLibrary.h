#pragma once

#include "engine/NodeLoader.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Class names of layout files mapped to their loaders. The built-in classes (Node, Sprite,
// Label, LayerColor, Menu, MenuItemImage, MenuItemLabel, Layer, Scene, Button, CheckBox,
// ControlPotentiometer) are always known.
class NodeLoaderLibrary {
public:
    static NodeLoaderLibrary* getInstance();
    void registerNodeLoader(const std::string& className, std::unique_ptr<NodeLoader> loader);
    void unregisterNodeLoader(const std::string& className);
    NodeLoader* getNodeLoader(const std::string& className) const;
    void purge();

private:
    std::map<std::string, std::unique_ptr<NodeLoader>> mLoaders;
};

} // namespace engine
