#pragma once

#include "DesktopGamesService.h"
#include "NativeBridge.h"

#include <set>

// The desktop stand-in for the app shell: the games-service methods go to the desktop games
// service; adverts are accepted and show nothing, logged once per kind so a log is not flooded.
class DesktopNativeServices : public NativeBridge {
public:
    static constexpr const char* SIGNED_IN_KEY = DesktopGamesService::SIGNED_IN_KEY;
    static constexpr const char* SIGN_IN_CANCELLED_KEY = DesktopGamesService::SIGN_IN_CANCELLED_KEY;

    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const std::vector<Argument>& args) override;
    bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                 const std::string& signature) override;

    DesktopGamesService& gamesService() { return mGames; }
    static std::string describe(const std::vector<Argument>& args);

private:
    void acceptAd(const std::string& method);

    DesktopGamesService mGames;
    std::set<std::string> mAdKindsLogged;
};
