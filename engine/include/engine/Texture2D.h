#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture: RGBA8 pixels, uploaded by each renderer that draws it. A picture read from a file
// gives up its decoded pixels once uploaded and reads the file again if another renderer needs them.
class Texture2D : public Ref {
public:
    static Texture2D* createWithPixels(int width, int height, std::vector<uint32_t> rgbaPixels,
                                       const std::string& key);
    bool init(int width, int height, std::vector<uint32_t> rgbaPixels, const std::string& key);
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(float(mWidth), float(mHeight)); }
    // R,G,B,A bytes per pixel in memory order; decoded again when they were released.
    const std::vector<uint32_t>& getPixels() const;
    const std::string& getKey() const { return mKey; } // full path it was loaded from
    // Unique for the life of the program, unlike the object's address.
    uint64_t getSerial() const { return mSerial; }
    // Every pixel fully opaque: what it covers need not be drawn.
    bool isOpaque() const { return mOpaque; }
    // Marks the pixels as reloadable from the key (a file path) and lets them go after upload.
    void setReloadable(bool reloadable) { mReloadable = reloadable; }
    void releasePixelsIfReloadable();
    bool hasPixelsInMemory() const { return !mPixels.empty() || mWidth == 0 || mHeight == 0; }

    // Uploads by backend: one handle per owner id, destroyed with the texture or when replaced.
    void* getBackendHandle(unsigned owner) const;
    void setBackendHandle(unsigned owner, void* handle, void (*destroy)(void*));

protected:
    ~Texture2D() override;

private:
    struct Upload {
        unsigned owner;
        void* handle;
        void (*destroy)(void*);
    };
    int mWidth = 0;
    int mHeight = 0;
    mutable std::vector<uint32_t> mPixels;
    std::string mKey;
    uint64_t mSerial = 0;
    bool mOpaque = false;
    bool mReloadable = false;
    std::vector<Upload> mUploads;
};

// Loads pictures by file name through FileUtils (search paths, resolution order) and keeps them.
// A missing or unreadable picture is logged once per name and yields nullptr.
class TextureCache {
public:
    static TextureCache& getInstance();
    Texture2D* addImage(const std::string& fileName);
    Texture2D* getTextureForKey(const std::string& fileName) const;
    // Starts decoding pictures on background threads so a later addImage finds them ready.
    void preloadImages(const std::vector<std::string>& fileNames);
    // Drops pictures that nothing but the cache holds (a screen that left).
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const;
    ~TextureCache();

private:
    TextureCache();
    struct Preloads;
    std::vector<std::pair<std::string, RefPtr<Texture2D>>> mTextures;
    std::vector<std::string> mMissing;
    std::unique_ptr<Preloads> mPreloads;
};

} // namespace engine
