#include "engine/Texture2D.h"

#include "core/EngineInternal.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace engine {

namespace {

std::atomic<uint64_t> gNextSerial{1};
std::atomic<unsigned long> gFileDecodes{0};

bool allOpaque(const std::vector<uint32_t>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(),
                       [](uint32_t pixel) { return reinterpret_cast<const uint8_t*>(&pixel)[3] == 255; });
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = false; // every pixel
    std::string error;   // "" when decoded
};

void startImageLoader() {
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)initialised;
}

const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Beyond this a picture is refused before its pixels are allocated.
constexpr uint32_t MAX_SIDE = 16384;

// The first bytes of a file; false when it is shorter or cannot be read.
bool readStart(const std::string& fullPath, uint8_t* bytes, size_t count) {
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        return false;
    }
    const size_t got = std::fread(bytes, 1, count, file);
    std::fclose(file);
    return got == count;
}

#ifndef __EMSCRIPTEN__
bool isPngFile(const std::string& fullPath) {
    uint8_t header[8];
    return readStart(fullPath, header, sizeof header) && std::memcmp(header, PNG_SIGNATURE, 8) == 0;
}

// A PNG through libpng straight into RGBA bytes: no SDL surface, so any number of threads may
// decode at once.
Decoded decodePng(const std::string& fullPath) {
    Decoded result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, fullPath.c_str())) {
        result.error = std::string("cannot decode '") + fullPath + "': " + image.message;
        return result;
    }
    if (image.width > MAX_SIDE || image.height > MAX_SIDE) {
        png_image_free(&image);
        result.error = std::string("cannot decode '") + fullPath + "': larger than the engine draws";
        return result;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> pixels(size_t(image.width) * size_t(image.height));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        result.error = std::string("cannot decode '") + fullPath + "': " + image.message;
        png_image_free(&image);
        return result;
    }
    result.width = int(image.width);
    result.height = int(image.height);
    result.pixels = std::move(pixels);
    return result;
}
#endif

// Any other format SDL_image reads, as RGBA bytes, one decode at a time: SDL's surface code shares
// state between threads (ThreadSanitizer finds two decodes racing in it).
Decoded decodeWithSdl(const std::string& fullPath) {
    startImageLoader();
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> lock(oneAtATime);
    Decoded result;
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        result.error = std::string("cannot decode '") + fullPath + "': " + IMG_GetError();
        return result;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        result.error = std::string("cannot convert '") + fullPath + "': " + SDL_GetError();
        return result;
    }
    result.width = rgba->w;
    result.height = rgba->h;
    result.pixels.resize(size_t(rgba->w) * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(result.pixels.data() + size_t(y) * size_t(rgba->w),
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return result;
}

// A picture file as RGBA bytes, on any thread; the caller logs the error.
Decoded decodeFile(const std::string& fullPath) {
    ++gFileDecodes;
#ifndef __EMSCRIPTEN__ // the browser's SDL_image reads PNGs itself, on the page's one thread
    Decoded result = isPngFile(fullPath) ? decodePng(fullPath) : decodeWithSdl(fullPath);
#else
    Decoded result = decodeWithSdl(fullPath);
#endif
    // Here rather than at the first draw: on a decoder thread it costs the main thread nothing.
    result.opaque = !result.pixels.empty() && allOpaque(result.pixels);
    return result;
}

// Width and height from a PNG's header, without decoding; false for any other file.
bool pngSize(const std::string& fullPath, int& width, int& height) {
    uint8_t header[24];
    if (!readStart(fullPath, header, sizeof header) || std::memcmp(header, PNG_SIGNATURE, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    const auto big = [](const uint8_t* b) {
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
    };
    const uint32_t w = big(header + 16), h = big(header + 20);
    // The decode reports a picture too large.
    if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) {
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

// One file's decode, queued for the background threads. Whoever needs the pixels first and
// finds it not yet started decodes it on its own thread instead of waiting its turn.
struct Texture2D::Pending {
    std::string path;
    bool started = false;
    bool done = false;
    Decoded result;
};

namespace {

#ifndef __EMSCRIPTEN__
// Cores this process may run on (a process pinned with taskset counts its own).
unsigned coresToRunOn() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return unsigned(CPU_COUNT(&set));
    }
#endif
    return std::thread::hardware_concurrency();
}
#endif

// The background decoders: at most two threads (one when the machine has two cores, so the main
// thread keeps one to itself; it decodes beside them what it needs before their turn), started
// with the first job.
class Decoder {
public:
    ~Decoder() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        mWake.notify_all();
        for (std::thread& worker : mWorkers) {
            worker.join();
        }
    }

    std::shared_ptr<Texture2D::Pending> add(const std::string& fullPath) {
        auto job = std::make_shared<Texture2D::Pending>();
        job->path = fullPath;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mQueue.push_back(job);
#ifndef __EMSCRIPTEN__ // a page has no threads: it decodes in its idle frames (runOne) or at need
            if (mWorkers.empty()) {
                const unsigned count = coresToRunOn() > 2 ? 2 : 1;
                for (unsigned i = 0; i < count; ++i) {
                    mWorkers.emplace_back([this] { run(); });
                }
            }
#endif
        }
        mWake.notify_one();
        return job;
    }

    // The job's pixels: decoded here when its turn has not come; while another thread decodes
    // it, this one decodes the next queued jobs rather than wait idle (the pictures of a frame
    // are all needed at once, so the next one is likely needed soon).
    Decoded take(Texture2D::Pending& job) {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!job.started) {
            job.started = true;
            lock.unlock();
            return decodeFile(job.path);
        }
        while (!job.done) {
            std::shared_ptr<Texture2D::Pending> other;
            while (!other && !mQueue.empty()) {
                other = next();
            }
            if (!other) {
                mFinished.wait(lock, [&job] { return job.done; });
                break;
            }
            lock.unlock();
            finish(*other);
            lock.lock();
        }
        return std::move(job.result);
    }

    bool isDone(const Texture2D::Pending& job) {
        std::lock_guard<std::mutex> lock(mMutex);
        return job.done;
    }

    // The oldest queued decode that someone still waits for, on the calling thread; false when
    // none is left.
    bool runOne() {
        std::shared_ptr<Texture2D::Pending> job;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            while (!job && !mQueue.empty()) {
                job = next();
            }
        }
        if (!job) {
            return false;
        }
        finish(*job);
        return true;
    }

private:
    void run() {
        while (true) {
            std::shared_ptr<Texture2D::Pending> job;
            {
                std::unique_lock<std::mutex> lock(mMutex);
                mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
                if (mStopping) {
                    return;
                }
                job = next();
                if (!job) {
                    continue;
                }
            }
            finish(*job);
        }
    }

    // Under the lock: the front job, marked started; nullptr when a thread that needed it first
    // took it, or nobody is left waiting for it.
    std::shared_ptr<Texture2D::Pending> next() {
        std::shared_ptr<Texture2D::Pending> job = std::move(mQueue.front());
        mQueue.pop_front();
        if (job->started || job.use_count() == 1) {
            return nullptr;
        }
        job->started = true;
        return job;
    }

    void finish(Texture2D::Pending& job) {
        Decoded decoded = decodeFile(job.path);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            job.result = std::move(decoded);
            job.done = true;
        }
        mFinished.notify_all();
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mFinished;
    std::deque<std::shared_ptr<Texture2D::Pending>> mQueue;
    std::vector<std::thread> mWorkers;
    bool mStopping = false;
};

Decoder& decoder() {
    static Decoder instance;
    return instance;
}

} // namespace

bool detail::decodeOnePictureAhead() {
    return decoder().runOne();
}

unsigned long Texture2D::getFileDecodeCount() {
    return gFileDecodes;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint32_t> rgbaPixels,
                                       const std::string& key) {
    return makeAutoreleased<Texture2D>(width, height, std::move(rgbaPixels), key);
}

Texture2D* Texture2D::createFromFile(const std::string& fullPath, int width, int height,
                                     std::shared_ptr<Pending> pending) {
    Texture2D* texture = makeAutoreleased<Texture2D>(0, 0, std::vector<uint32_t>(), fullPath);
    if (texture) {
        texture->mWidth = width;
        texture->mHeight = height;
        texture->mReloadable = true;
        texture->mOpaqueKnown = false;
        texture->mPending = std::move(pending);
    }
    return texture;
}

bool Texture2D::init(int width, int height, std::vector<uint32_t> rgbaPixels, const std::string& key) {
    if (width < 0 || height < 0 || rgbaPixels.size() != size_t(width) * size_t(height)) {
        log("Texture2D: %dx%d picture with %zu pixels refused", width, height, rgbaPixels.size());
        return false;
    }
    mWidth = width;
    mHeight = height;
    mPixels = std::move(rgbaPixels);
    mKey = key;
    mSerial = gNextSerial++;
    mOpaque = !mPixels.empty() && allOpaque(mPixels);
    return true;
}

Texture2D::~Texture2D() {
    for (const Upload& upload : mUploads) {
        if (upload.destroy) {
            upload.destroy(upload.handle);
        }
    }
}

void Texture2D::takePixels(std::vector<uint32_t> pixels, bool opaque) const {
    mPixels = std::move(pixels);
    if (!mOpaqueKnown) {
        mOpaque = opaque;
        mOpaqueKnown = true;
    }
}

const std::vector<uint32_t>& Texture2D::getPixels() const {
    if (mPixels.empty() && mReloadable && mWidth > 0 && mHeight > 0) {
        if (FileUtils::getInstance().isFileComing(mKey)) {
            return mPixels; // nothing until the file has arrived (TextureCache::fileArrived)
        }
        std::shared_ptr<Pending> pending = std::move(mPending);
        Decoded decoded = pending ? decoder().take(*pending) : decodeFile(mKey);
        if (decoded.error.empty() && decoded.width == mWidth && decoded.height == mHeight) {
            takePixels(std::move(decoded.pixels), decoded.opaque);
        } else {
            log("Texture2D: cannot read '%s'%s%s", mKey.c_str(), decoded.error.empty() ? "" : ": ",
                decoded.error.c_str());
            // Drawn as nothing: nothing it covers may be skipped.
            mOpaqueKnown = true;
        }
    }
    return mPixels;
}

bool Texture2D::isOpaque() const {
    if (!mOpaqueKnown) {
        getPixels();
    }
    return mOpaque;
}

void Texture2D::releasePixelsIfReloadable() {
    if (mReloadable) {
        std::vector<uint32_t>().swap(mPixels);
    }
}

std::vector<uint32_t> Texture2D::takePixelsForUpload() {
    getPixels();
    if (!mReloadable) {
        return mPixels;
    }
    std::vector<uint32_t> pixels;
    pixels.swap(mPixels);
    return pixels;
}

void* Texture2D::getBackendHandle(unsigned owner) const {
    for (const Upload& upload : mUploads) {
        if (upload.owner == owner) {
            return upload.handle;
        }
    }
    return nullptr;
}

void Texture2D::setBackendHandle(unsigned owner, void* handle, void (*destroy)(void*)) {
    for (auto it = mUploads.begin(); it != mUploads.end(); ++it) {
        if (it->owner == owner) {
            if (it->destroy) {
                it->destroy(it->handle);
            }
            mUploads.erase(it);
            break;
        }
    }
    if (handle) {
        mUploads.push_back(Upload{owner, handle, destroy});
    }
}

// Decodes started ahead of need, by full path, until a picture of that file is added.
struct TextureCache::Preloads {
    std::map<std::string, std::shared_ptr<Texture2D::Pending>> pending;
    std::set<std::string> coming; // asked for while the file was still on its way
};

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : mPreloads(std::make_unique<Preloads>()) {}

TextureCache::~TextureCache() = default;

// A picture of the file: its size from the header when the file is a PNG (the pixels follow at
// the first draw, from a background decode when one was started), else decoded now.
Texture2D* TextureCache::load(const std::string& fullPath) {
    const bool coming = FileUtils::getInstance().isFileComing(fullPath);
    std::shared_ptr<Texture2D::Pending> pending;
    if (auto it = mPreloads->pending.find(fullPath); it != mPreloads->pending.end()) {
        pending = std::move(it->second);
        mPreloads->pending.erase(it);
    } else if (mDecodeAhead && !coming) {
        pending = decoder().add(fullPath);
    }
    int width = 0, height = 0;
    if (pngSize(fullPath, width, height)) {
        return Texture2D::createFromFile(fullPath, width, height, std::move(pending));
    }
    if (coming) {
        return nullptr; // no header to size it by: asked again once it has arrived
    }
    Decoded decoded = pending ? decoder().take(*pending) : decodeFile(fullPath);
    if (!decoded.error.empty()) {
        log("TextureCache: %s", decoded.error.c_str());
        return nullptr;
    }
    Texture2D* texture =
        Texture2D::createWithPixels(decoded.width, decoded.height, std::move(decoded.pixels), fullPath);
    if (texture) {
        texture->setReloadable(true);
    }
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) {
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(fileName)) {
        return cached;
    }
    const bool reported = std::find(mMissing.begin(), mMissing.end(), fileName) != mMissing.end();
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fileName);
    Texture2D* texture = nullptr;
    if (!fullPath.empty()) {
        for (auto& [key, cached] : mTextures) {
            if (cached->getKey() == fullPath) {
                texture = cached.get();
                break;
            }
        }
        if (!texture && !reported) {
            texture = load(fullPath);
        }
    } else if (!reported) {
        log("TextureCache: picture '%s' not found", fileName.c_str());
    }
    if (!texture) {
        if (!reported && !FileUtils::getInstance().isFileComing(fullPath)) {
            mMissing.push_back(fileName);
        }
        return nullptr;
    }
    mTextures.emplace_back(fileName, texture);
    return texture;
}

void TextureCache::fileArrived(const std::string& fullPath) {
    FileUtils::getInstance().setFileComing(fullPath, false);
    bool loaded = false;
    for (auto& [key, texture] : mTextures) {
        if (texture->getKey() != fullPath) {
            continue;
        }
        loaded = true;
        // Whatever was drawn of it was nothing: a new serial makes every box it covers repaint.
        texture->mSerial = gNextSerial++;
        for (const Texture2D::Upload& upload : texture->mUploads) {
            if (upload.destroy) {
                upload.destroy(upload.handle);
            }
        }
        texture->mUploads.clear();
        texture->mPixels.clear();
        texture->mOpaqueKnown = false;
        if (mDecodeAhead && !texture->mPending) {
            texture->mPending = decoder().add(fullPath);
        }
    }
    if (mPreloads->coming.erase(fullPath) != 0 && !loaded && mDecodeAhead) {
        mPreloads->pending.emplace(fullPath, decoder().add(fullPath));
    }
}

void TextureCache::preloadImages(const std::vector<std::string>& fileNames) {
    if (!mDecodeAhead) {
        return;
    }
    for (const std::string& fileName : fileNames) {
        if (fileName.empty() || getTextureForKey(fileName)) {
            continue;
        }
        const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fileName);
        if (fullPath.empty() || mPreloads->pending.count(fullPath)) {
            continue;
        }
        if (FileUtils::getInstance().isFileComing(fullPath)) {
            mPreloads->coming.insert(fullPath);
            continue;
        }
        mPreloads->pending.emplace(fullPath, decoder().add(fullPath));
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& fileName) const {
    for (const auto& [key, texture] : mTextures) {
        if (key == fileName) {
            return texture.get();
        }
    }
    return nullptr;
}

void TextureCache::removeUnusedTextures() {
    mTextures.erase(std::remove_if(mTextures.begin(), mTextures.end(),
                                   [](const auto& entry) { return entry.second->getReferenceCount() == 1; }),
                    mTextures.end());
}

void TextureCache::removeAllTextures() {
    mTextures.clear();
    mMissing.clear();
    mPreloads->pending.clear();
    mPreloads->coming.clear();
}

size_t TextureCache::getTextureCount() const {
    return mTextures.size();
}

} // namespace engine
