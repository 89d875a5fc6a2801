#pragma once

#include "NativeBridge.h"

// The desktop stand-in for the app shell: every call is logged; sign-in is a local profile flag in
// the settings store, false until the player signs in.
class DesktopNativeServices : public NativeBridge {
public:
    static constexpr const char* SIGNED_IN_KEY = "desktopProfileSignedIn";
    static constexpr const char* SIGN_IN_CANCELLED_KEY = "desktopProfileSignInCancelled";

    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const std::vector<Argument>& args) override;
    bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature) override;

    static std::string describe(const std::vector<Argument>& args);
};
