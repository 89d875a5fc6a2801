/*
 * Plays music and sound effects through SDL_mixer, or only keeps track of what would be playing
 * when there is no audio device or silence is forced. Each request to play, pause, resume or stop
 * is first added to mCalls as text, so that list shows what was asked for even when it failed or
 * ran silent. The Backend owns the mixer state and the loaded sounds, which stay cached until
 * close(). Its silent flag decides in each method whether SDL_mixer is called at all.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef QUILLORY_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace engine {

namespace {

// Read by the AudioEngine constructor, so a change takes effect only for an engine made
// afterwards; configure() sets it and then makes one.
bool gForceSilent = false;

#ifdef QUILLORY_HAVE_ALSA
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA reports a missing sound card with a dozen lines of its own on standard error; the one
// line we log says all a player needs.
void silenceAlsaMessages() {
#ifdef QUILLORY_HAVE_ALSA
    snd_lib_error_set_handler(ignoreAlsaMessage);
#endif
}
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

// For example "playEffect click.wav 1.00 0.00 1.00 loop", with pitch, pan and gain in that order.
std::string formatEffectCall(const std::string& file, bool loop, float pitch, float pan, float gain) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " %.2f %.2f %.2f", pitch, pan, gain);
    return "playEffect " + file + numbers + (loop ? " loop" : "");
}

// Samples of a chunk played faster or slower by linear interpolation; pitch > 1 is higher.
Mix_Chunk* makePitchedChunk(const Mix_Chunk* source, float pitch, int channels) {
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    const size_t inFrames = source->alen / (sizeof(Sint16) * channels);
    // 300 frames at pitch 1.5 become 200, so the sound is both higher and shorter.
    const auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) / pitch);
    if (inFrames < 2 || outFrames == 0)
        return nullptr;
    const Uint32 bytes = static_cast<Uint32>(outFrames * channels * sizeof(Sint16));
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    if (!out)
        return nullptr;
    for (size_t frame = 0; frame < outFrames; ++frame) {
        const double at = static_cast<double>(frame) * pitch;
        // At pitch 1.5, output frame 3 reads position 4.5, halfway between input frames 4 and 5.
        // The limit of inFrames - 2 keeps i + 1 inside the buffer, and the check for two frames
        // above keeps that subtraction from wrapping.
        const size_t i = std::min(static_cast<size_t>(at), inFrames - 2);
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i * channels + c];
            const double b = in[(i + 1) * channels + c];
            out[frame * channels + c] = static_cast<Sint16>(a + (b - a) * t);
        }
    }
    // A chunk made this way does not own its samples: Mix_FreeChunk leaves them alone, so whoever
    // frees the chunk must free the buffer too, as close() does.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), bytes);
    if (!chunk)
        SDL_free(out);
    return chunk;
}

} // namespace

// Silent when no mixer device is open; otherwise plays through SDL_mixer.
struct AudioEngine::Backend {
    bool silent = true;
    bool musicLoaded = false;
    bool musicPlaying = false; // playing and not paused
    Mix_Music* music = nullptr;
    std::map<std::string, Mix_Chunk*> chunks;        // by full path
    std::map<std::string, Mix_Chunk*> pitchedChunks; // by full path and pitch, own sample buffers
    // Starts at 1 because playEffect() returns 0 for a sound that could not be played.
    unsigned nextEffectId = 1;
    int sampleFormatChannels = 0;
    bool sixteenBit = false;

    bool open() {
        silenceAlsaMessages();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("no audio device: sound off (%s)", SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            log("no audio device: sound off (%s)", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        int frequency = 0;
        Uint16 format = 0;
        // The device may open with other settings than those asked for, and loaded chunks are
        // converted to what it really uses. Pitching has to go by these values, not by the
        // constants above.
        Mix_QuerySpec(&frequency, &format, &sampleFormatChannels);
        sixteenBit = format == AUDIO_S16SYS;
        // At most 16 effects sound at once; when all channels are busy, a further playEffect()
        // returns 0.
        Mix_AllocateChannels(16);
        silent = false;
        return true;
    }

    void close() {
        if (silent)
            return;
        // Everything is halted before anything is freed, since the mixer reads these samples while
        // it plays.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music)
            Mix_FreeMusic(music);
        for (auto& [path, chunk] : pitchedChunks) {
            // The buffer address is saved first because the chunk that holds it is gone after
            // Mix_FreeChunk.
            Uint8* buffer = chunk->abuf;
            Mix_FreeChunk(chunk);
            SDL_free(buffer);
        }
        for (auto& [path, chunk] : chunks)
            Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        music = nullptr;
        chunks.clear();
        pitchedChunks.clear();
        silent = true;
    }

    // Loads each file once and keeps it, while a failed load is not remembered and is tried again
    // next time. When a pitched version cannot be made, the plain chunk is returned, so the sound
    // still plays.
    Mix_Chunk* chunkFor(const std::string& path, float pitch) {
        auto found = chunks.find(path);
        Mix_Chunk* chunk = found != chunks.end() ? found->second : nullptr;
        if (!chunk) {
            chunk = Mix_LoadWAV(path.c_str());
            if (!chunk) {
                log("Audio: could not load effect %s (%s)", path.c_str(), Mix_GetError());
                return nullptr;
            }
            chunks[path] = chunk;
        }
        // A pitch this close to 1 would round to 1.00 in the key below, so the original is used
        // without a copy.
        if (std::fabs(pitch - 1.0f) < 0.005f || pitch <= 0.0f || !sixteenBit || sampleFormatChannels <= 0)
            return chunk;
        char key[32];
        // Two decimals limit how many copies one sound can have: 1.251 and 1.249 both become
        // "|1.25" and share whichever was made first.
        std::snprintf(key, sizeof key, "|%.2f", pitch);
        auto pitched = pitchedChunks.find(path + key);
        if (pitched != pitchedChunks.end())
            return pitched->second;
        Mix_Chunk* made = makePitchedChunk(chunk, pitch, sampleFormatChannels);
        if (!made)
            return chunk;
        pitchedChunks[path + key] = made;
        return made;
    }
};

AudioEngine::AudioEngine() : mBackend(std::make_unique<Backend>()) {
    if (!gForceSilent)
        mBackend->open();
}

AudioEngine::~AudioEngine() {
    mBackend->close();
}

AudioEngine& AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new AudioEngine());
    return *slot;
}

// Replaces the engine, so references taken from getInstance() earlier are no longer valid and the
// new engine starts with no music and no cached sounds.
void AudioEngine::configure(bool forceSilent) {
    gForceSilent = forceSilent;
    instanceSlot().reset(new AudioEngine());
}

void AudioEngine::destroyInstance() {
    instanceSlot().reset();
}

bool AudioEngine::isSilent() const {
    return mBackend->silent;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    mCalls.push_back("playBackgroundMusic " + file + (loop ? " loop" : " once"));
    Backend& b = *mBackend;
    if (b.silent) {
        // Silent mode does not look for the file; it only sets the flags that resume, stop and
        // isBackgroundMusicPlaying() work with.
        b.musicLoaded = b.musicPlaying = true;
        return;
    }
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        log("Audio: background music %s not found", file.c_str());
        // Returns before anything is halted, so music that is already playing goes on when the new
        // file is not found.
        return;
    }
    Mix_HaltMusic();
    if (b.music)
        Mix_FreeMusic(b.music);
#ifdef __EMSCRIPTEN__
    // The browser build's sounds are Vorbis under the same names: the kind comes from the bytes,
    // not from the ".mp3" at the end.
    b.music = Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
#else
    b.music = Mix_LoadMUS(path.c_str());
#endif
    b.musicLoaded = b.music != nullptr;
    // Stays false until Mix_PlayMusic has succeeded, so a failed load or start is not reported as
    // playing.
    b.musicPlaying = false;
    if (!b.music) {
        log("Audio: could not load background music %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(b.music, loop ? -1 : 1) != 0) {
        log("Audio: could not play background music %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    b.musicPlaying = true;
}

void AudioEngine::pauseBackgroundMusic() {
    mCalls.emplace_back("pauseBackgroundMusic");
    mBackend->musicPlaying = false;
    if (!mBackend->silent)
        Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    mCalls.emplace_back("resumeBackgroundMusic");
    Backend& b = *mBackend;
    if (!b.musicLoaded)
        return;
    b.musicPlaying = true;
    if (!b.silent)
        Mix_ResumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    mCalls.emplace_back("stopBackgroundMusic");
    Backend& b = *mBackend;
    b.musicPlaying = false;
    // In silent mode a stop also forgets the music, so a later resume does nothing. With a device
    // the loaded music is kept for reuse until the next track or close() frees it.
    b.musicLoaded = b.silent ? false : b.musicLoaded;
    if (!b.silent)
        Mix_HaltMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    const Backend& b = *mBackend;
    if (b.silent)
        return b.musicPlaying;
    // The flag alone is not enough with a device: music played once ends by itself without
    // clearing it, so the mixer is asked as well.
    return b.musicPlaying && Mix_PlayingMusic() && !Mix_PausedMusic();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    mCalls.push_back(formatEffectCall(file, loop, pitch, pan, gain));
    Backend& b = *mBackend;
    if (b.silent)
        return b.nextEffectId++;
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        log("Audio: effect %s not found", file.c_str());
        return 0;
    }
    Mix_Chunk* chunk = b.chunkFor(path, pitch);
    if (!chunk)
        return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("Audio: could not play effect %s (%s)", file.c_str(), Mix_GetError());
        return 0;
    }
    // Moving to one side only lowers the other: pan 0.5 gives left 127 and right 255, and pan 0
    // leaves both at 255.
    const float clampedPan = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::min(255.0f, 255.0f * (1.0f - clampedPan)));
    const auto right = static_cast<Uint8>(std::min(255.0f, 255.0f * (1.0f + clampedPan)));
    Mix_SetPanning(channel, left, right);
    // Set for every sound because a channel keeps the volume of the one before it. A gain of 0.5
    // becomes 64 out of 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return b.nextEffectId++;
}

void AudioEngine::stopAllEffects() {
    mCalls.emplace_back("stopAllEffects");
    // Channel -1 means all effect channels; music has its own player in the mixer and goes on.
    if (!mBackend->silent)
        Mix_HaltChannel(-1);
}

} // namespace engine
