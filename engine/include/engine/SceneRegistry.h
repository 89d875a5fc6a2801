#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

// Screens by class name, for --scene NAME and for hand-offs between screens that must not
// include each other.
class SceneRegistry {
public:
    using Factory = std::function<Scene*()>;
    static SceneRegistry& getInstance();
    void registerScene(const std::string& name, Factory factory);
    bool hasScene(const std::string& name) const;
    // Autoreleased new scene, or nullptr (logged) for an unknown name.
    Scene* createScene(const std::string& name) const;
    std::vector<std::string> getNames() const;

private:
    SceneRegistry() = default;
    std::vector<std::pair<std::string, Factory>> mFactories;
};

} // namespace engine
