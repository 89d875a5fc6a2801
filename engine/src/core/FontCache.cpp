/*
 * Opens fonts through SDL_ttf and keeps each file and size open for reuse. The cache owns the
 * fonts: callers must not close them, nor use them after closeAllFonts(). A file that fails to
 * open is remembered by name and replaced by the default font, so it is tried and logged only once
 * until then.
 */
#include "FontCache.h"

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>

namespace engine::detail {

namespace {

struct Fonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    // Files that could not be opened: drawn with the default font from then on.
    std::set<std::string> replaced;
    ~Fonts() { closeAll(); }
    void closeAll() {
        for (auto& [key, font] : open) {
            if (font) {
                TTF_CloseFont(font);
            }
        }
        open.clear();
    }
};

Fonts& fonts() {
    static Fonts instance;
    return instance;
}

bool ensureTtf() {
    // Runs once; a failed start is remembered and not tried again.
    static const bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log("Label: font engine failed to start: %s", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

// The face at its full path, or nullptr with the reason in why.
TTF_Font* openFont(const std::string& fontFile, int points, std::string& why) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fontFile);
    if (fullPath.empty()) {
        why = "font '" + fontFile + "' not found";
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), points);
    if (!font) {
        why = "cannot open font '" + fullPath + "': " + TTF_GetError();
    }
    return font;
}

} // namespace

TTF_Font* findFont(const std::string& fontFile, float size) {
    if (!ensureTtf()) {
        return nullptr;
    }
    // Sizes are rounded to whole points and never fall below 1: 23.5 becomes 24 and 0.3 becomes 1.
    // Sizes that round alike share one font.
    const int points = std::max(1, int(std::lround(size)));
    Fonts& cache = fonts();
    const bool isDefault = fontFile == Label::DEFAULT_FONT;
    if (cache.replaced.count(fontFile)) {
        // The default font must not fall back on itself, or this call would never end.
        return isDefault ? nullptr : findFont(Label::DEFAULT_FONT, size);
    }
    auto key = std::make_pair(fontFile, points);
    auto it = cache.open.find(key);
    if (it != cache.open.end()) {
        return it->second;
    }
    std::string why;
    if (TTF_Font* font = openFont(fontFile, points, why)) {
        cache.open[key] = font;
        return font;
    }
    // Remembered by file alone, so a failure at one size replaces the font at every size.
    cache.replaced.insert(fontFile);
    if (isDefault) {
        log("Label: %s; text set in a missing font is not drawn", why.c_str());
        return nullptr;
    }
    log("Label: %s; drawing its text in the default font", why.c_str());
    return findFont(Label::DEFAULT_FONT, size);
}

void closeAllFonts() {
    fonts().closeAll();
    // Forgetting the failures lets a font that was missing be tried again, for example under other
    // search paths.
    fonts().replaced.clear();
}

} // namespace engine::detail
