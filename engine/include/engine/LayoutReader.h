#pragma once

#include "engine/AnimationManager.h"
#include "engine/LayoutOwner.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/Types.h"

#include <string>
#include <vector>

namespace engine {

class Node;

// Reads a scene layout file (our JSON format, see docs/LAYOUT-FORMAT.md) into a node tree.
// Faults are logged with the file name and position; the tree is built from what could be read.
// Named nodes go to the owner's MemberVariableAssigner, menu/control selectors to its
// SelectorResolver (owner: the object passed in, else the root if it implements them).
class LayoutReader {
public:
    explicit LayoutReader(NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance());
    ~LayoutReader();
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    // Autoreleased root, nullptr when the file is missing or holds no root node.
    // parentSize: the size fractions of the root refer to (default: the visible size).
    Node* readNodeGraphFromFile(const std::string& fileName, Ref* owner = nullptr,
                                const Size& parentSize = Size());
    Node* readNodeGraphFromString(const std::string& text, const std::string& sourceName,
                                  Ref* owner = nullptr, const Size& parentSize = Size());
    // Manager of the last read file (also the root's user object). Starts the auto-play
    // timeline once the root enters the stage.
    AnimationManager* getAnimationManager() const { return mAnimationManager.get(); }
    // Every fault logged by the last read ("GameScene.ccbi:12:5: ...").
    const std::vector<std::string>& getErrors() const { return mErrors; }
    // Full path the last file was found at (empty if missing).
    const std::string& getLastPath() const { return mLastPath; }

    // Picture files a layout names (every "...Image"/"image" value), for decoding ahead of need.
    static std::vector<std::string> pictureNames(const std::string& fileName);
    // Starts decoding those pictures on background threads (see TextureCache::preloadImages).
    static void preloadPictures(const std::string& fileName);

private:
    struct Impl;
    NodeLoaderLibrary* mLibrary;
    RefPtr<AnimationManager> mAnimationManager;
    std::vector<std::string> mErrors;
    std::string mLastPath;
};

} // namespace engine
