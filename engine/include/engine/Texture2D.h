#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture: RGBA8 pixels, uploaded by each renderer that draws it. A picture read from a file
// knows its size from the file's header and is decoded when its pixels are first needed (its
// first draw); it gives up its pixels once uploaded and reads the file again if another renderer
// needs them.
class Texture2D : public Ref {
public:
    static Texture2D* createWithPixels(int width, int height, std::vector<uint32_t> rgbaPixels,
                                       const std::string& key);
    bool init(int width, int height, std::vector<uint32_t> rgbaPixels, const std::string& key);
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return Size(float(mWidth), float(mHeight)); }
    // R,G,B,A bytes per pixel in memory order; decoded from the file when not in memory.
    const std::vector<uint32_t>& getPixels() const;
    const std::string& getKey() const { return mKey; } // full path it was loaded from
    // Unique for the life of the program, unlike the object's address.
    uint64_t getSerial() const { return mSerial; }
    // Every pixel fully opaque: what it covers need not be drawn. Decodes a picture not yet read.
    bool isOpaque() const;
    // Marks the pixels as reloadable from the key (a file path) and lets them go after upload.
    void setReloadable(bool reloadable) { mReloadable = reloadable; }
    void releasePixelsIfReloadable();
    // The pixels themselves for an upload that keeps them: moved out when reloadable (read again
    // from the file if wanted later), else a copy.
    std::vector<uint32_t> takePixelsForUpload();
    bool hasPixelsInMemory() const { return !mPixels.empty() || mWidth == 0 || mHeight == 0; }
    // Pictures decoded from files since the program started (what a run that draws nothing
    // should leave at zero).
    static unsigned long getFileDecodeCount();

    // Uploads by backend: one handle per owner id, destroyed with the texture or when replaced.
    void* getBackendHandle(unsigned owner) const;
    void setBackendHandle(unsigned owner, void* handle, void (*destroy)(void*));

    // A decode started on a background thread (engine-internal).
    struct Pending;

protected:
    ~Texture2D() override;

private:
    friend class TextureCache;
    // A picture of the given size whose pixels are read from fullPath when needed, from the
    // decode already started as pending when there is one.
    static Texture2D* createFromFile(const std::string& fullPath, int width, int height,
                                     std::shared_ptr<Pending> pending);
    void takePixels(std::vector<uint32_t> pixels, bool opaque) const;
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
    mutable bool mOpaque = false;
    mutable bool mOpaqueKnown = true;
    bool mReloadable = false;
    mutable std::shared_ptr<Pending> mPending;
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
    // Does nothing unless decoding ahead is on.
    void preloadImages(const std::vector<std::string>& fileNames);
    // On (a window): every picture added starts decoding on a background thread at once, so
    // its pixels are ready by its first draw. Off (headless, the default): pictures are decoded
    // only when drawn, and preloads are skipped.
    void setDecodeAhead(bool on) { mDecodeAhead = on; }
    bool decodesAhead() const { return mDecodeAhead; }
    // A file that was coming (FileUtils::setFileComing) is now whole: its pictures are read
    // afresh and repainted wherever they are drawn. The caller marks the frame changed.
    void fileArrived(const std::string& fullPath);
    // Drops pictures that nothing but the cache holds (a screen that left).
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const;
    ~TextureCache();

private:
    TextureCache();
    Texture2D* load(const std::string& fullPath);
    struct Preloads;
    std::vector<std::pair<std::string, RefPtr<Texture2D>>> mTextures;
    std::vector<std::string> mMissing;
    std::unique_ptr<Preloads> mPreloads;
    bool mDecodeAhead = false;
};

} // namespace engine
