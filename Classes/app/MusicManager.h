/*
 * Declares one shared sound player, reached through getInstance because the constructor is
 * private. The mute and music-started flags are bytes that start at 0 and read as true only at
 * exactly 1.
 */
#pragma once

#include <array>
#include <cstdint>

// The game's sound: one looping tune and nine effects, silenced together by one persisted switch.
class MusicManager {
public:
    enum SoundEffect {
        CLICK = 0,
        ACCEPTED_WORD = 1,
        STRIKE = 2,
        REQUIRED_WORD = 3,
        LOCKER_OPENED = 4,
        LOCKER_CLOSED = 5,
        SHUFFLE = 6,
        BELL = 7,
        ERASER = 8,
    };
    // One more than ERASER, the last effect (8). A new effect must raise it, since it sizes
    // mEffects.
    static constexpr int NUM_EFFECTS = 9;
    static const char* const BACKGROUND_MUSIC;
    static const std::array<const char*, NUM_EFFECTS> mEffects;

    static MusicManager* getInstance();

    void syncState();
    void playBackgroundMusic();
    void pauseMusic();
    void resumeMusic();
    void playSoundEffect(int index);
    bool isMuted() const { return mMuted == 1; }
    bool isMusicStarted() const { return mMusicStarted == 1; }

private:
    MusicManager() = default;
    static MusicManager* mSharedInstance;
    uint8_t mMuted = 0;
    uint8_t mMusicStarted = 0;
};
