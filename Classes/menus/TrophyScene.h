#pragma once

#include "engine/Layer.h"
#include "engine/LayoutOwner.h"

namespace engine {
class Button;
class Label;
class MenuItem;
class Node;
class Scene;
} // namespace engine

// The games-service screen: sign-in state, sign in or out, leaderboards and achievements.
class TrophyScene : public engine::Layer,
                    public engine::MemberVariableAssigner,
                    public engine::SelectorResolver {
public:
    static TrophyScene* create();
    static engine::Scene* scene();
    static TrophyScene* sharedInstance;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getClassName() const override { return "TrophyScene"; }

    bool onAssignCCBMemberVariable(engine::Ref* target, const char* memberVariableName,
                                   engine::Node* node) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::Ref* target,
                                                        const char* selectorName) override;
    engine::Control::Handler onResolveCCBCCControlSelector(engine::Ref* target,
                                                           const char* selectorName) override;

    void onBackSelected(engine::Ref* sender);
    void onKeyReleased(int keyCode);
    void flashGameCenter(bool on);

    engine::Button* getLeaderboardsButton() const { return mLeaderboardsButton; }
    engine::Button* getAchievementsButton() const { return mAchievementsButton; }
    engine::Button* getSignButton() const { return mSignButton; }
    engine::Label* getSignInLabel() const { return mSignInLabel; }

    TrophyScene() = default;

private:
    void createButtons();
    void placeButtons();
    void resizeFonts();
    void resizeImages();
    void onSignTouched(bool signedIn);

    engine::Node* mBackground = nullptr;
    engine::MenuItem* mBackButton = nullptr;
    engine::Label* mGameCenter = nullptr;
    engine::Label* mAchievements = nullptr;
    engine::Label* mSignInLabel = nullptr;

    engine::Button* mLeaderboardsButton = nullptr;
    engine::Button* mAchievementsButton = nullptr;
    engine::Button* mSignButton = nullptr;
    bool mLeaving = false;
};
