/*
 * Owns one loader per class name in a single process-wide map; pointers returned by lookups are
 * borrowed and dangle once that name is replaced, unregistered or purged.
 */
#include "engine/NodeLoaderLibrary.h"

namespace engine {

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    static NodeLoaderLibrary library;
    return &library;
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, std::unique_ptr<NodeLoader> loader) {
    // A null loader erases the entry, so no null is ever stored here.
    if (loader)
        mLoaders[className] = std::move(loader);
    else
        mLoaders.erase(className);
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    mLoaders.erase(className);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto found = mLoaders.find(className);
    return found == mLoaders.end() ? nullptr : found->second.get();
}

void NodeLoaderLibrary::purge() {
    mLoaders.clear();
}

} // namespace engine
