#include "engine/Texture2D.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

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
    return true;
}

Texture2D::~Texture2D() {
    setBackendHandle(nullptr, nullptr);
}

void Texture2D::setBackendHandle(void* handle, void (*destroy)(void*)) {
    if (mBackendHandle && mDestroyHandle) {
        mDestroyHandle(mBackendHandle);
    }
    mBackendHandle = handle;
    mDestroyHandle = destroy;
}

namespace {

// Decodes any format SDL_image reads into RGBA bytes; nullptr when unreadable.
Texture2D* decodePicture(const std::string& fullPath) {
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)initialised;
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        log("TextureCache: cannot decode '%s': %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("TextureCache: cannot convert '%s': %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    std::vector<uint32_t> pixels(size_t(rgba->w) * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + size_t(y) * size_t(rgba->w),
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    Texture2D* texture = Texture2D::createWithPixels(rgba->w, rgba->h, std::move(pixels), fullPath);
    SDL_FreeSurface(rgba);
    return texture;
}

} // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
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
            texture = decodePicture(fullPath);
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

Texture2D* TextureCache::getTextureForKey(const std::string& fileName) const {
    for (const auto& [key, texture] : mTextures) {
        if (key == fileName) {
            return texture.get();
        }
    }
    return nullptr;
}

void TextureCache::removeAllTextures() {
    mTextures.clear();
    mMissing.clear();
}

size_t TextureCache::getTextureCount() const {
    return mTextures.size();
}

} // namespace engine
