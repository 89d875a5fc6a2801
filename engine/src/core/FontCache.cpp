#include "FontCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>

namespace engine::detail {

namespace {

struct Fonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::set<std::string> reported;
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
    static const bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log("Label: font engine failed to start: %s", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

} // namespace

TTF_Font* findFont(const std::string& fontFile, float size) {
    if (!ensureTtf()) {
        return nullptr;
    }
    const int points = std::max(1, int(std::lround(size)));
    Fonts& cache = fonts();
    auto key = std::make_pair(fontFile, points);
    auto it = cache.open.find(key);
    if (it != cache.open.end()) {
        return it->second;
    }
    if (cache.reported.count(fontFile)) {
        return nullptr;
    }
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fontFile);
    TTF_Font* font = nullptr;
    if (fullPath.empty()) {
        log("Label: font '%s' not found", fontFile.c_str());
    } else {
        font = TTF_OpenFont(fullPath.c_str(), points);
        if (!font) {
            log("Label: cannot open font '%s': %s", fullPath.c_str(), TTF_GetError());
        }
    }
    if (!font) {
        cache.reported.insert(fontFile);
        return nullptr;
    }
    cache.open[key] = font;
    return font;
}

void closeAllFonts() {
    fonts().closeAll();
    fonts().reported.clear();
}

} // namespace engine::detail
