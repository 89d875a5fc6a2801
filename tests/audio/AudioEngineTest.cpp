/*
 * Checks the audio engine through its singleton, in silent mode and with a real mixer. Each test
 * picks the mode with configure, drives playback through getInstance, then compares the reported
 * state and effect ids, and in most tests the list of recorded calls, with what it expects. The
 * silent tests need neither a device nor sound files, while the mixer tests skip themselves when
 * no device opens.
 */
#include "support/HeadlessEngine.h"

#include "engine/AudioEngine.h"

using namespace engine;

namespace {

class AudioEngineTest : public testsupport::HeadlessEngineTest {
protected:
    // Destroys the engine before the base fixture's teardown, so neither its mode nor its recorded
    // calls carry over to the next test.
    void TearDown() override {
        AudioEngine::destroyInstance();
        HeadlessEngineTest::TearDown();
    }
};

TEST_F(AudioEngineTest, TheSilentEngineRecordsEveryRequest) {
    AudioEngine::configure(true);
    AudioEngine& audio = AudioEngine::getInstance();
    EXPECT_TRUE(audio.isSilent());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("ThePathoftheGoblinKing.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    const unsigned first = audio.playEffect("click.mp3");
    const unsigned second = audio.playEffect("strike.mp3", false, 1.5f, -0.25f, 0.5f);
    audio.playEffect("bell.mp3", true);
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic(); // nothing left to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Zero is the id of an effect that failed to start, as the missing-file test expects, so even
    // silent effects need distinct nonzero ids.
    EXPECT_GT(first, 0u);
    EXPECT_NE(first, second);
    // Requests are recorded even when they change nothing, like the last resume. Omitted effect
    // arguments appear as 1.00 0.00 1.00; effects add "loop" only when looping, whereas music is
    // marked either "loop" or "once".
    EXPECT_EQ(audio.getRecordedCalls(),
              (std::vector<std::string>{
                  "playBackgroundMusic ThePathoftheGoblinKing.mp3 loop", "pauseBackgroundMusic",
                  "resumeBackgroundMusic", "playEffect click.mp3 1.00 0.00 1.00",
                  "playEffect strike.mp3 1.50 -0.25 0.50", "playEffect bell.mp3 1.00 0.00 1.00 loop",
                  "stopAllEffects", "stopBackgroundMusic", "resumeBackgroundMusic"}));
    audio.clearRecordedCalls();
    EXPECT_TRUE(audio.getRecordedCalls().empty());
}

TEST_F(AudioEngineTest, ConfigureStartsAFreshEngine) {
    AudioEngine::configure(true);
    AudioEngine::getInstance().playBackgroundMusic("tune.mp3", false);
    EXPECT_EQ(AudioEngine::getInstance().getRecordedCalls().back(), "playBackgroundMusic tune.mp3 once");
    AudioEngine::configure(true);
    EXPECT_TRUE(AudioEngine::getInstance().getRecordedCalls().empty());
    EXPECT_FALSE(AudioEngine::getInstance().isBackgroundMusicPlaying());
}

// With SDL's dummy driver (as under ctest) the mixer opens; missing files are logged, not fatal.
TEST_F(AudioEngineTest, TheMixerEngineRecordsAndSurvivesMissingFiles) {
    AudioEngine::configure(false);
    AudioEngine& audio = AudioEngine::getInstance();
    // Asking for the mixer can still yield a silent engine, which reports music as playing and
    // would break the expectations below.
    if (audio.isSilent())
        GTEST_SKIP() << "no audio device, not even the dummy one";
    audio.playBackgroundMusic("missing-tune.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect("missing-click.mp3"), 0u);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    // Two failed plays, one pause and one resume make four: failure does not keep a call out of
    // the record.
    EXPECT_EQ(audio.getRecordedCalls().size(), 4u);
    EXPECT_TRUE(logContains("missing-click.mp3"));
}

// The shipped sounds play through the mixer (SDL's dummy driver under ctest), pitched ones too.
TEST_F(AudioEngineTest, TheMixerPlaysTheShippedSounds) {
    const char* resources = std::getenv("QUILLORY_RESOURCES");
    if (!resources)
        GTEST_SKIP() << "QUILLORY_RESOURCES is not set (run through ctest)";
    // Set before any playback so that the bare file names below resolve against the resource
    // folder.
    FileUtils::getInstance().setSearchPaths({resources});
    AudioEngine::configure(false);
    AudioEngine& audio = AudioEngine::getInstance();
    if (audio.isSilent())
        GTEST_SKIP() << "no audio device, not even the dummy one";
    audio.playBackgroundMusic("ThePathoftheGoblinKing.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_GT(audio.playEffect("click.mp3"), 0u);
    EXPECT_GT(audio.playEffect("click.mp3", false, 1.5f, 0.5f, 0.8f), 0u);
    EXPECT_GT(audio.playEffect("click.mp3", false, 0.5f, -1.0f, 0.2f), 0u);
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

} // namespace
