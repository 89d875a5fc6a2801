#pragma once

#include "BuildSettings.h"

#include <array>
#include <string>

// The game's way to the app shell's native services (games service, ads). Every operation is one
// static method of the shell's bridge class; nothing comes back but the two sign-in queries.
class NativeUtils {
public:
    // Fully qualified path of the shell's bridge class (a build setting).
    static constexpr const char* BRIDGE_CLASS = BuildSettings::BRIDGE_CLASS;

    enum Operation {
        IS_SIGNED_IN,
        IS_SIGN_IN_CANCELLED,
        SIGN_IN,
        SIGN_OUT,
        SUBMIT_SCORE,
        UNLOCK_ACHIEVEMENT,
        INCREMENT_ACHIEVEMENT,
        SHOW_ACHIEVEMENTS,
        SHOW_LEADERBOARDS,
        SHOW_LEADERBOARD,
        INIT_AD,
        SHOW_AD,
        HIDE_AD,
        SHOW_INTERSTITIAL_AD,
        HIDE_INTERSTITIAL_AD,
        NUM_OPERATIONS
    };
    struct PlatformMethod {
        Operation operation;
        const char* name; // nullptr: the operation does not reach the platform
        const char* signature;
    };
    // The one table of platform method names and signatures.
    static const std::array<PlatformMethod, NUM_OPERATIONS> PLATFORM_METHODS;

    static bool isSignedIn();
    static bool isSignInCancelled();
    static void signIn();
    static void signOut();
    static void submitScore(const std::string& leaderboardId, long score);
    static void unlockAchievement(const std::string& achievementId);
    static void incrementAchievement(const std::string& achievementId, int steps);
    static void showAchievements();
    static void showLeaderboards();
    static void showLeaderboard(const std::string& leaderboardId);
    static void initAd();
    static void showAd();
    static void hideAd();
    static void showInterstitialAd();
    static void hideInterstitialAd();
};
