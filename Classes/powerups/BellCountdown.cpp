/*
 * Counts bonus seconds down on a label while the level timer is held: start() shows and schedules
 * at once, restore() only shows and leaves the ticking to resume(), and tick() hands the clock
 * back at zero.
 */
#include "powerups/BellCountdown.h"

#include "play/PlayScreenHost.h"
#include "ui/ScreenLayout.h"

#include "engine/Label.h"
#include "engine/Node.h"

#include <cstdio>

using namespace engine;

namespace {
constexpr const char* TICK_KEY = "bellCountdown";
}

void BellCountdown::bind() {
    mLabel = dynamic_cast<Label*>(mHost.layoutNode("bonusTimer"));
}

bool BellCountdown::isShowing() const {
    return ScreenLayout::isShown(mLabel);
}

void BellCountdown::start(float interval) {
    mRemaining = BONUS_SECONDS;
    ScreenLayout::setText(mLabel, "10");
    ScreenLayout::show(mLabel, true);
    mHost.pauseLevelTimer();
    if (Node* screen = mHost.screenNode())
        screen->schedule([this](float) { tick(); }, interval, TICK_KEY);
}

void BellCountdown::restore(int ticks) {
    mRemaining = ticks;
    char text[16];
    std::snprintf(text, sizeof text, "%02i", mRemaining);
    ScreenLayout::setText(mLabel, text);
    ScreenLayout::show(mLabel, true);
    mHost.pauseLevelTimer();
}

void BellCountdown::pause() {
    if (Node* screen = mHost.screenNode())
        screen->unschedule(TICK_KEY);
}

void BellCountdown::resume() {
    if (Node* screen = mHost.screenNode())
        screen->schedule([this](float) { tick(); }, 1.0f, TICK_KEY);
}

void BellCountdown::tick() {
    --mRemaining;
    if (mRemaining <= 0) {
        // Clamped so that a bell restored with 0 ticks, which the first tick takes to -1, still
        // shows and saves 0.
        mRemaining = 0;
        ScreenLayout::show(mLabel, false);
        // Unscheduled under the key that scheduled it, else the next tick would land here again
        // and resume the level timer once more.
        pause();
        mHost.resumeLevelTimer();
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02i", mRemaining);
    ScreenLayout::setText(mLabel, text);
    // The level's clock stands still under the bell, so its tick is what keeps the save current.
    mHost.saveLevel();
}
