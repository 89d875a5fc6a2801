#pragma once

#include "engine/Node.h"

#include <string>

// A short note at the top of the running screen ("Achievement unlocked: ..."): it slides in, stays
// a moment and goes by itself. It takes no touches. Notes shown together stack downwards.
class AchievementToast : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "achievementToast";
    static constexpr float SHOWN_SECONDS = 3.0f;
    static constexpr int Z_ORDER = 9000;

    static AchievementToast* create(const std::string& text, const std::string& picture);
    // Adds it over the running screen; false when there is none.
    bool show();

    bool init(const std::string& text, const std::string& picture);
    const char* getClassName() const override { return "AchievementToast"; }
    const std::string& getText() const { return mText; }

private:
    std::string mText;
};
