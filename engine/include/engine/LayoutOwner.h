#pragma once

#include "engine/Control.h"
#include "engine/LayoutValue.h"
#include "engine/MenuItem.h"

namespace engine {

class Node;
class NodeLoader;

// Implemented by the owner of a layout (usually its root class) to receive named nodes.
// Return false for a name the owner does not know: the reader logs it and goes on.
class MemberVariableAssigner {
public:
    virtual ~MemberVariableAssigner() = default;
    virtual bool onAssignCCBMemberVariable(Ref* target, const char* memberVariableName, Node* node) = 0;
    virtual bool onAssignCCBCustomProperty(Ref* /*target*/, const char* /*name*/,
                                           const LayoutValue& /*value*/) {
        return false;
    }
};

// Resolves the selector names of menu items ("onConfirmSelected:") and controls.
// An empty callback means unknown: logged, the item stays without an action.
class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;
    virtual MenuCallback onResolveCCBCCMenuItemSelector(Ref* target, const char* selectorName) = 0;
    virtual Control::Handler onResolveCCBCCControlSelector(Ref* target, const char* selectorName) = 0;
};

// Told once the whole tree of a node of a custom class is read.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

} // namespace engine
