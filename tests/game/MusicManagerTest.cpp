/*
 * Drives MusicManager and compares the exact list of calls it makes on the audio engine, recorded
 * as text. The engine and the manager are shared instances, so the fixture clears the recorded
 * calls before each test, and each test calls syncState() first to take the mute state from the
 * "musicDisabled" setting.
 */
#include "app/MusicManager.h"

#include "ModelTestSupport.h"

#include "engine/AudioEngine.h"

#include <gtest/gtest.h>

namespace {

class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioEngine::configure(true);
        audio().clearRecordedCalls();
    }
    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }
    static std::vector<std::string> calls() { return audio().getRecordedCalls(); }
    ModelTestArea mArea;
};

} // namespace

TEST_F(MusicManagerTest, MutedLaunchPlaysNothingAndUnmutingStartsTheTune) {
    engine::UserDefault::getInstance().setBoolForKey("musicDisabled", true);
    MusicManager* music = MusicManager::getInstance();
    music->syncState();
    music->playBackgroundMusic();
    music->playSoundEffect(MusicManager::CLICK);
    EXPECT_TRUE(music->isMuted());
    EXPECT_TRUE(calls().empty());

    // No tune was started while muted, so there is nothing to resume: unmuting has to start the
    // tune from the beginning, and a play call is recorded instead of a resume call.
    music->resumeMusic();
    EXPECT_FALSE(music->isMuted());
    // The default passed here is true, so false can only come from a value that resumeMusic()
    // stored.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("musicDisabled", true));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0], "playBackgroundMusic ThePathoftheGoblinKing.mp3 loop");
}

TEST_F(MusicManagerTest, MuteThenUnmuteResumesWhereItPaused) {
    MusicManager* music = MusicManager::getInstance();
    music->syncState();
    music->playBackgroundMusic();
    music->pauseMusic();
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("musicDisabled", false));
    music->resumeMusic();
    EXPECT_EQ(calls(), (std::vector<std::string>{"playBackgroundMusic ThePathoftheGoblinKing.mp3 loop",
                                                 "pauseBackgroundMusic", "resumeBackgroundMusic"}));
}

TEST_F(MusicManagerTest, EffectsPlayOnceAtUnitPitchAndGain) {
    MusicManager* music = MusicManager::getInstance();
    music->syncState();
    music->playSoundEffect(MusicManager::BELL);
    // Effects are also accepted as plain numbers; 8 still plays, while 9 leaves no call behind.
    music->playSoundEffect(8);
    music->playSoundEffect(9); // no such effect
    EXPECT_EQ(calls(), (std::vector<std::string>{"playEffect 217486_bell.mp3 1.00 0.00 1.00",
                                                 "playEffect 116637_erase.mp3 1.00 0.00 1.00"}));
}

TEST_F(MusicManagerTest, WrongTypedSettingReadsAsUnmuted) {
    engine::UserDefault::getInstance().setStringForKey("musicDisabled", "yes");
    MusicManager* music = MusicManager::getInstance();
    music->syncState();
    EXPECT_FALSE(music->isMuted());
}
