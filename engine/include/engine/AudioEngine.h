#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// One looping background track and one-shot effects. Without an audio device (headless runs,
// CI) a silent engine stands in and records every request, which tests read back.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Picks the backend: silent when forced or when no device opens.
    static void configure(bool forceSilent);
    static void destroyInstance();

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Returns an effect id (> 0), 0 when it could not play (logged).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopAllEffects();

    bool isSilent() const;
    // What was asked of the engine, one entry per call:
    //   "playBackgroundMusic <file> loop" (or "... once"), "pauseBackgroundMusic",
    //   "resumeBackgroundMusic", "stopBackgroundMusic",
    //   "playEffect <file> <pitch> <pan> <gain>" with two decimals each, " loop" appended for a
    //   looping effect (e.g. "playEffect click.mp3 1.00 0.00 1.00"), "stopAllEffects".
    const std::vector<std::string>& getRecordedCalls() const { return mCalls; }
    void clearRecordedCalls() { mCalls.clear(); }

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    struct Backend;
    std::unique_ptr<Backend> mBackend;
    std::vector<std::string> mCalls;
};

} // namespace engine
