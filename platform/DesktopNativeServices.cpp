#include "DesktopNativeServices.h"

#include "engine/Log.h"
#include "engine/UserDefault.h"

#include <type_traits>

std::string DesktopNativeServices::describe(const std::vector<Argument>& args) {
    std::string text;
    for (const Argument& arg : args) {
        if (!text.empty()) {
            text += ", ";
        }
        std::visit(
            [&text](const auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                    text += "\"" + value + "\"";
                } else {
                    text += std::to_string(value);
                }
            },
            arg);
    }
    return text;
}

void DesktopNativeServices::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                                 const std::string& signature,
                                                 const std::vector<Argument>& args) {
    engine::log("native call %s.%s %s (%s)", classPath.c_str(), method.c_str(), signature.c_str(),
                describe(args).c_str());
    engine::UserDefault& store = engine::UserDefault::getInstance();
    if (method == "gameServicesSignIn") {
        store.setBoolForKey(SIGNED_IN_KEY, true);
        store.setBoolForKey(SIGN_IN_CANCELLED_KEY, false);
        store.flush();
    } else if (method == "gameServicesSignOut") {
        store.setBoolForKey(SIGNED_IN_KEY, false);
        store.flush();
    }
}

bool DesktopNativeServices::callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                                    const std::string& signature) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    bool answer = false;
    if (method == "isSignedIn") {
        answer = store.getBoolForKey(SIGNED_IN_KEY, false);
    } else if (method == "isSignInCancelled") {
        answer = store.getBoolForKey(SIGN_IN_CANCELLED_KEY, false);
    }
    engine::log("native call %s.%s %s -> %s", classPath.c_str(), method.c_str(), signature.c_str(),
                answer ? "true" : "false");
    return answer;
}
