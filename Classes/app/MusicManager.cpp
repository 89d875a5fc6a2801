/*
 * Plays the background music and the sound effects, and keeps the player's mute choice in
 * UserDefault. One flag, mMuted, silences both kinds of sound; syncState() loads it from the
 * store, and pauseMusic() and resumeMusic() update flag and store together.
 */
#include "app/MusicManager.h"

#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"

const char* const MusicManager::BACKGROUND_MUSIC = "ThePathoftheGoblinKing.mp3";
// playSoundEffect() takes a position in this list, so reordering it changes which sound callers
// get.
const std::array<const char*, MusicManager::NUM_EFFECTS> MusicManager::mEffects = {
    "click.mp3",        "196106_ding.mp3", "205951_alarm.mp3",
    "97980_winner.mp3", "lockerOpen.mp3",  "173246_closeLocker.mp3",
    "shuffle.mp3",      "217486_bell.mp3", "116637_erase.mp3"};

MusicManager* MusicManager::mSharedInstance = nullptr;

MusicManager* MusicManager::getInstance() {
    static MusicManager instance;
    mSharedInstance = &instance;
    return mSharedInstance;
}

void MusicManager::syncState() {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    mMuted = store.getBoolForKey("musicDisabled", false) ? 1 : 0;
    mMusicStarted = store.getBoolForKey("musicStarted", false) ? 1 : 0;
}

void MusicManager::playBackgroundMusic() {
    if (mMuted) {
        return;
    }
    engine::AudioEngine::getInstance().playBackgroundMusic(BACKGROUND_MUSIC, true);
    mMusicStarted = 1;
}

void MusicManager::pauseMusic() {
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
    engine::UserDefault::getInstance().setBoolForKey("musicDisabled", true);
    mMuted = 1;
}

void MusicManager::resumeMusic() {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // Music that was muted from the start has nothing to resume, so it is started here, looping.
    if (mMusicStarted) {
        audio.resumeBackgroundMusic();
    } else {
        audio.playBackgroundMusic(BACKGROUND_MUSIC, true);
        mMusicStarted = 1;
    }
    engine::UserDefault::getInstance().setBoolForKey("musicDisabled", false);
    mMuted = 0;
}

void MusicManager::playSoundEffect(int index) {
    // Valid indexes run from 0 to NUM_EFFECTS - 1; others are ignored, which also keeps the cast
    // below from wrapping a negative number.
    if (mMuted || index < 0 || index >= NUM_EFFECTS) {
        return;
    }
    engine::AudioEngine::getInstance().playEffect(mEffects[static_cast<size_t>(index)], false, 1.0f, 0.0f,
                                                  1.0f);
}
