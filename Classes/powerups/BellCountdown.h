#pragma once

namespace engine {
class Label;
}
class PlayScreenHost;

// The bell's ten bonus seconds: the level timer stands still while the countdown label runs down.
class BellCountdown {
public:
    static constexpr int BONUS_SECONDS = 10;
    // The first ticks of a bell are slower than a second; after a pause they are whole seconds.
    static constexpr float FIRST_TICK_INTERVAL = 1.5f;

    explicit BellCountdown(PlayScreenHost& host) : mHost(host) {}
    void bind();

    // freezeTimer: starts the countdown at 10 with ticks of the given length.
    void start(float interval);
    // A resumed level's bell: ticks left shown, counting once resume() starts it.
    void restore(int ticks);
    void pause();
    void resume();
    bool isShowing() const;
    int getRemaining() const { return mRemaining; }

private:
    void tick();

    PlayScreenHost& mHost;
    engine::Label* mLabel = nullptr; // bonusTimer, owned by the layout
    int mRemaining = 0;
};
