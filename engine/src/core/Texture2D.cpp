#include "engine/Texture2D.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

namespace {

std::atomic<uint64_t> gNextSerial{1};

bool allOpaque(const std::vector<uint32_t>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(),
                       [](uint32_t pixel) { return reinterpret_cast<const uint8_t*>(&pixel)[3] == 255; });
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::string error; // "" when decoded
};

void startImageLoader() {
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)initialised;
}

// Any format SDL_image reads, as RGBA bytes. Safe on any thread; the caller logs the error.
Decoded decodeFile(const std::string& fullPath) {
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

Texture2D* textureFrom(Decoded decoded, const std::string& fullPath) {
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

} // namespace

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint32_t> rgbaPixels,
                                       const std::string& key) {
    return makeAutoreleased<Texture2D>(width, height, std::move(rgbaPixels), key);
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

const std::vector<uint32_t>& Texture2D::getPixels() const {
    if (mPixels.empty() && mReloadable && mWidth > 0 && mHeight > 0) {
        startImageLoader();
        Decoded decoded = decodeFile(mKey);
        if (decoded.error.empty() && decoded.width == mWidth && decoded.height == mHeight) {
            mPixels = std::move(decoded.pixels);
        } else {
            log("Texture2D: cannot read '%s' again", mKey.c_str());
        }
    }
    return mPixels;
}

void Texture2D::releasePixelsIfReloadable() {
    if (mReloadable) {
        std::vector<uint32_t>().swap(mPixels);
    }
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

// Decodes started ahead of need, by full path, one at a time on one worker thread so the main
// thread keeps a core to itself.
struct TextureCache::Preloads {
    std::map<std::string, std::future<Decoded>> pending;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, std::promise<Decoded>>> queue;
    std::thread worker;
    bool stopping = false;

    ~Preloads() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) {
            worker.join();
        }
    }

    void add(const std::string& fullPath) {
        std::promise<Decoded> promise;
        pending.emplace(fullPath, promise.get_future());
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.emplace_back(fullPath, std::move(promise));
        }
        if (!worker.joinable()) {
            worker = std::thread([this] { run(); });
        }
        wake.notify_one();
    }

    void run() {
        while (true) {
            std::pair<std::string, std::promise<Decoded>> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) {
                    for (auto& [path, promise] : queue) {
                        Decoded cancelled;
                        cancelled.error = "cannot decode '" + path + "': stopped";
                        promise.set_value(std::move(cancelled));
                    }
                    queue.clear();
                    return;
                }
                job = std::move(queue.front());
                queue.pop_front();
            }
            job.second.set_value(decodeFile(job.first));
        }
    }
};

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : mPreloads(std::make_unique<Preloads>()) {}

TextureCache::~TextureCache() = default;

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
            if (auto it = mPreloads->pending.find(fullPath); it != mPreloads->pending.end()) {
                texture = textureFrom(it->second.get(), fullPath);
                mPreloads->pending.erase(it);
            } else {
                startImageLoader();
                texture = textureFrom(decodeFile(fullPath), fullPath);
            }
        }
    } else if (!reported) {
        log("TextureCache: picture '%s' not found", fileName.c_str());
    }
    if (!texture) {
        if (!reported) {
            mMissing.push_back(fileName);
        }
        return nullptr;
    }
    mTextures.emplace_back(fileName, texture);
    return texture;
}

void TextureCache::preloadImages(const std::vector<std::string>& fileNames) {
    startImageLoader();
    for (const std::string& fileName : fileNames) {
        if (fileName.empty() || getTextureForKey(fileName)) {
            continue;
        }
        const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fileName);
        if (fullPath.empty() || mPreloads->pending.count(fullPath)) {
            continue;
        }
        mPreloads->add(fullPath);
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
    for (auto& [path, decode] : mPreloads->pending) {
        decode.wait();
    }
    mPreloads->pending.clear();
}

size_t TextureCache::getTextureCount() const {
    return mTextures.size();
}

} // namespace engine
