/*
 * Turns the game's requests into static method calls on the shell's bridge class. Each public
 * method passes an operation, with its arguments if it has some, to callVoid or callBool. These
 * look up the Java name and signature in one table and hand them to NativeBridge.
 */
#include "app/NativeUtils.h"

#include "NativeBridge.h"

#include "engine/Log.h"

const std::array<NativeUtils::PlatformMethod, NativeUtils::NUM_OPERATIONS> NativeUtils::PLATFORM_METHODS = {{
    {IS_SIGNED_IN, "isSignedIn", "()Z"},
    {IS_SIGN_IN_CANCELLED, "isSignInCancelled", "()Z"},
    {SIGN_IN, "gameServicesSignIn", "()V"},
    {SIGN_OUT, "gameServicesSignOut", "()V"},
    {SUBMIT_SCORE, "submitScore", "(Ljava/lang/String;J)V"},
    {UNLOCK_ACHIEVEMENT, "unlockAchievement", "(Ljava/lang/String;)V"},
    {INCREMENT_ACHIEVEMENT, "incrementAchievement", "(Ljava/lang/String;I)V"},
    {SHOW_ACHIEVEMENTS, "showAchievements", "()V"},
    {SHOW_LEADERBOARDS, "showLeaderboards", "()V"},
    {SHOW_LEADERBOARD, "showLeaderboard", "(Ljava/lang/String;)V"},
    {INIT_AD, nullptr, nullptr},
    {SHOW_AD, "showAd", "()V"},
    {HIDE_AD, "hideAd", "()V"},
    {SHOW_INTERSTITIAL_AD, "showInterstitialAd", "()V"},
    {HIDE_INTERSTITIAL_AD, "hideInterstitialAd", "()V"},
}};

namespace {

void callVoid(NativeUtils::Operation operation, const std::vector<NativeBridge::Argument>& args = {}) {
    const NativeUtils::PlatformMethod& method = NativeUtils::PLATFORM_METHODS[operation];
    // A row without a name ends here, so initAd does nothing on the platform and its callers need
    // no special case.
    if (method.name == nullptr) {
        return;
    }
    NativeBridge::getInstance().callStaticVoidMethod(NativeUtils::BRIDGE_CLASS, method.name, method.signature,
                                                     args);
}

// Has no check for a missing name, so an operation passed here needs a named row whose signature
// returns Z, as both sign-in queries have.
bool callBool(NativeUtils::Operation operation) {
    const NativeUtils::PlatformMethod& method = NativeUtils::PLATFORM_METHODS[operation];
    return NativeBridge::getInstance().callStaticBooleanMethod(NativeUtils::BRIDGE_CLASS, method.name,
                                                               method.signature);
}

} // namespace

bool NativeUtils::isSignedIn() {
    return callBool(IS_SIGNED_IN);
}

bool NativeUtils::isSignInCancelled() {
    return callBool(IS_SIGN_IN_CANCELLED);
}

void NativeUtils::signIn() {
    engine::log("NativeUtils::signIn");
    callVoid(SIGN_IN);
}

void NativeUtils::signOut() {
    engine::log("NativeUtils::signOut");
    callVoid(SIGN_OUT);
}

void NativeUtils::submitScore(const std::string& leaderboardId, long score) {
    // The cast gives the argument the width of J in the table's signature, whatever the size of
    // long on the platform.
    callVoid(SUBMIT_SCORE, {leaderboardId, static_cast<int64_t>(score)});
}

void NativeUtils::unlockAchievement(const std::string& achievementId) {
    callVoid(UNLOCK_ACHIEVEMENT, {achievementId});
}

void NativeUtils::incrementAchievement(const std::string& achievementId, int steps) {
    callVoid(INCREMENT_ACHIEVEMENT, {achievementId, static_cast<int32_t>(steps)});
}

void NativeUtils::showAchievements() {
    callVoid(SHOW_ACHIEVEMENTS);
}

void NativeUtils::showLeaderboards() {
    callVoid(SHOW_LEADERBOARDS);
}

void NativeUtils::showLeaderboard(const std::string& leaderboardId) {
    callVoid(SHOW_LEADERBOARD, {leaderboardId});
}

void NativeUtils::initAd() {
    callVoid(INIT_AD);
}

void NativeUtils::showAd() {
    callVoid(SHOW_AD);
}

void NativeUtils::hideAd() {
    callVoid(HIDE_AD);
}

void NativeUtils::showInterstitialAd() {
    callVoid(SHOW_INTERSTITIAL_AD);
}

void NativeUtils::hideInterstitialAd() {
    callVoid(HIDE_INTERSTITIAL_AD);
}
