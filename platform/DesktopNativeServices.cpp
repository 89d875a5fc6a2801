/*
 * Routes calls the game makes by class path and method name to the desktop games service. A void
 * call first passes the advert check, which handles four names itself and returns. Everything else
 * is logged with its arguments and then matched on the method name alone; the class path and
 * signature serve only the log. Arguments are read by position through two helpers, which turn a
 * missing or wrongly typed one into "" or 0. A name that matches nothing is logged and has no
 * further effect.
 */
#include "DesktopNativeServices.h"

#include "engine/Log.h"

#include <type_traits>

namespace {

std::string textArgument(const std::vector<NativeBridge::Argument>& args, size_t index) {
    const auto* text = index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
    return text ? *text : "";
}

int64_t numberArgument(const std::vector<NativeBridge::Argument>& args, size_t index) {
    if (index >= args.size())
        return 0;
    return std::visit(
        [](const auto& value) -> int64_t {
            // The visitor is instantiated for every type the variant can hold, so the choice must
            // be made at compile time: the other return would not compile for a string.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                return 0;
            else
                return value;
        },
        args[index]);
}

} // namespace

std::string DesktopNativeServices::describe(const std::vector<Argument>& args) {
    std::string text;
    for (const Argument& arg : args) {
        // Even an empty string adds its two quotes below, so text is empty only before the first
        // argument. A string abc and the number 5 come out as "abc", 5.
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

void DesktopNativeServices::acceptAd(const std::string& method) {
    const bool banner = method == "showAd" || method == "hideAd";
    const char* kind = banner ? "banner" : "interstitial";
    // insert() reports true only when the kind was not yet in the set: showAd followed by hideAd
    // logs one line, as both count as banner.
    if (mAdKindsLogged.insert(kind).second)
        engine::log("Adverts: %s ads are accepted and not shown on the desktop (logged once)", kind);
}

void DesktopNativeServices::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                                 const std::string& signature,
                                                 const std::vector<Argument>& args) {
    if (method == "showAd" || method == "hideAd" || method == "showInterstitialAd" ||
        method == "hideInterstitialAd") {
        acceptAd(method);
        return;
    }
    engine::log("native call %s.%s %s (%s)", classPath.c_str(), method.c_str(), signature.c_str(),
                describe(args).c_str());
    if (method == "gameServicesSignIn") {
        mGames.signIn();
    } else if (method == "gameServicesSignOut") {
        mGames.signOut();
    } else if (method == "submitScore") {
        mGames.submitScore(textArgument(args, 0), numberArgument(args, 1));
    } else if (method == "unlockAchievement") {
        mGames.unlockAchievement(textArgument(args, 0));
    } else if (method == "incrementAchievement") {
        mGames.incrementAchievement(textArgument(args, 0), static_cast<int>(numberArgument(args, 1)));
    } else if (method == "showAchievements") {
        mGames.showAchievements();
    } else if (method == "showLeaderboards") {
        mGames.showLeaderboards();
    } else if (method == "showLeaderboard") {
        mGames.showLeaderboard(textArgument(args, 0));
    }
}

bool DesktopNativeServices::callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                                    const std::string& signature) {
    // Stays false for a method not matched below, so the caller gets a plain no.
    bool answer = false;
    if (method == "isSignedIn") {
        answer = mGames.isSignedIn();
    } else if (method == "isSignInCancelled") {
        answer = mGames.isSignInCancelled();
    }
    engine::log("native call %s.%s %s -> %s", classPath.c_str(), method.c_str(), signature.c_str(),
                answer ? "true" : "false");
    return answer;
}
