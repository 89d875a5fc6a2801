// Pictures decoded ahead on the background decoders (as a window does) come out exactly as those
// decoded when first drawn, whether the decode finished first, is still running, or never began.

#include "EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <thread>

using namespace engine;

namespace {

class DecodeAheadTest : public EngineFixture {
protected:
    void TearDown() override {
        TextureCache::getInstance().setDecodeAhead(false);
        EngineFixture::TearDown();
    }

    // A picture of one colour; a PNG, or a BMP (no size from the header: decoded at once).
    void writePicture(const std::string& name, int width, int height, uint32_t rgba, bool png = true) {
        writeResource(name, "");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(
            surface, nullptr,
            SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff));
        const std::string path = mDir + "res/" + name;
        if (png)
            IMG_SavePNG(surface, path.c_str());
        else
            SDL_SaveBMP(surface, path.c_str());
        SDL_FreeSurface(surface);
    }
};

TEST_F(DecodeAheadTest, PicturesDecodedAheadMatchTheFilesWhenTheyAreWanted) {
    struct Picture {
        std::string name;
        int width, height;
        uint32_t rgba;
        bool png;
    };
    std::vector<Picture> pictures;
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        // Every third one translucent: its opacity comes with the decode.
        const uint32_t alpha = i % 3 == 1 ? 0x80u : 0xffu;
        pictures.push_back({"p" + std::to_string(i) + (i % 4 == 3 ? ".bmp" : ".png"), 40 + 30 * i, 30 + 7 * i,
                            (0x10203040u * uint32_t(i + 1) & 0xffffff00u) | alpha, i % 4 != 3});
        writePicture(pictures.back().name, pictures.back().width, pictures.back().height,
                     pictures.back().rgba, pictures.back().png);
        names.push_back(pictures.back().name);
    }
    TextureCache& cache = TextureCache::getInstance();
    cache.setDecodeAhead(true);
    // Half are preloaded and given a moment, so their decodes are done when they are wanted; the
    // rest start by being added and are all wanted at once, in reverse, so some wait on a running
    // decode and some are decoded here before the decoders reach them.
    cache.preloadImages({names.begin(), names.begin() + 6});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<RefPtr<Texture2D>> added;
    for (const std::string& name : names)
        added.emplace_back(cache.addImage(name));
    for (size_t i = pictures.size(); i-- > 0;) {
        const Picture& picture = pictures[i];
        Texture2D* texture = added[i].get();
        ASSERT_NE(texture, nullptr) << picture.name;
        EXPECT_EQ(texture->getPixelsWide(), picture.width) << picture.name;
        EXPECT_EQ(texture->getPixelsHigh(), picture.height) << picture.name;
        const std::vector<uint32_t>& pixels = texture->getPixels();
        ASSERT_EQ(pixels.size(), size_t(picture.width * picture.height)) << picture.name;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&pixels.back());
        const uint32_t last =
            uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
        EXPECT_EQ(last, picture.rgba) << picture.name;
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) {
            return p == pixels.front();
        })) << picture.name;
        EXPECT_EQ(texture->isOpaque(), (picture.rgba & 0xffu) == 0xffu) << picture.name;
    }
}

} // namespace
