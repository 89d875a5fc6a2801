/*
 * Maps names to scene factories in a vector searched from the front, so getNames() lists them in
 * order of first registration. createScene() runs the matching factory and returns its result;
 * null means an unknown name, an empty factory or a factory that gave nothing, and the log tells
 * the first case from the others.
 */
#include "engine/SceneRegistry.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

SceneRegistry& SceneRegistry::getInstance() {
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::registerScene(const std::string& name, Factory factory) {
    for (auto& [existing, existingFactory] : mFactories) {
        if (existing == name) {
            // Replacing in place keeps names unique, which lets the lookups stop at the first
            // match.
            existingFactory = std::move(factory);
            return;
        }
    }
    mFactories.emplace_back(name, std::move(factory));
}

bool SceneRegistry::hasScene(const std::string& name) const {
    for (const auto& entry : mFactories) {
        if (entry.first == name) {
            return true;
        }
    }
    return false;
}

Scene* SceneRegistry::createScene(const std::string& name) const {
    for (const auto& [existing, factory] : mFactories) {
        if (existing == name) {
            Scene* scene = factory ? factory() : nullptr;
            if (!scene) {
                log("SceneRegistry: screen '%s' could not be created", name.c_str());
            }
            return scene;
        }
    }
    log("SceneRegistry: no screen named '%s'", name.c_str());
    return nullptr;
}

std::vector<std::string> SceneRegistry::getNames() const {
    std::vector<std::string> names;
    for (const auto& entry : mFactories) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace engine
