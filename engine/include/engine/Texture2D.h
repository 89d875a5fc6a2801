#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: RGBA8 pixels in memory. Backends upload it on first draw.
class Texture2D : public Ref {
public:
    static Texture2D* createWithPixels(int width, int height, std::vector<uint32_t> rgbaPixels,
                                       const std::string& key);
    bool init(int width, int height, std::vector<uint32_t> rgbaPixels, const std::string& key);
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(float(mWidth), float(mHeight)); }
    const std::vector<uint32_t>& getPixels() const {
        return mPixels;
    }                                                  // R,G,B,A bytes per pixel in memory order
    const std::string& getKey() const { return mKey; } // full path it was loaded from
    // Backend-owned upload (one per backend at a time); released with the texture.
    void* getBackendHandle() const { return mBackendHandle; }
    void setBackendHandle(void* handle, void (*destroy)(void*));

protected:
    ~Texture2D() override;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
    std::string mKey;
    void* mBackendHandle = nullptr;
    void (*mDestroyHandle)(void*) = nullptr;
};

// Loads pictures by file name through FileUtils (search paths, resolution order) and keeps them.
// A missing or unreadable picture is logged once per name and yields nullptr.
class TextureCache {
public:
    static TextureCache& getInstance();
    Texture2D* addImage(const std::string& fileName);
    Texture2D* getTextureForKey(const std::string& fileName) const;
    void removeAllTextures();
    size_t getTextureCount() const;

private:
    TextureCache() = default;
    struct Entry;
    std::vector<std::pair<std::string, RefPtr<Texture2D>>> mTextures;
    std::vector<std::string> mMissing;
};

} // namespace engine
