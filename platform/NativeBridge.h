#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// The app shell's static methods, reached by class path, method name and type signature, as a
// native call layer does. The game's side keeps the names and signatures; whatever platform side is
// installed here answers them.
class NativeBridge {
public:
    using Argument = std::variant<std::string, int32_t, int64_t>;

    virtual ~NativeBridge() = default;
    virtual void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, const std::vector<Argument>& args) = 0;
    virtual bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature) = 0;

    // The installed platform side; the desktop one until another is installed.
    static NativeBridge& getInstance();
    static void setInstance(std::unique_ptr<NativeBridge> bridge);
};
