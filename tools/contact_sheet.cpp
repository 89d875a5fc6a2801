// Puts screenshots side by side in one PNG, each scaled to the same height and captioned.
//
//   contact_sheet [--cell-height N] OUT.png FONT.ttf TITLE [CAPTION PICTURE]...
//
// Pictures keep their aspect ratio, so a screen drawn for a squat tablet and one for a tall phone
// can be compared as they look. A picture that does not load leaves a grey cell and is reported.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int CELL_HEIGHT = 640;
constexpr int COLUMNS = 7;
constexpr int GAP = 16;
// Captions and title grow with the cells, so a small sheet still has room for them.
int captionHeight() {
    return CELL_HEIGHT / 16;
}
int titleHeight() {
    return CELL_HEIGHT / 10;
}

struct Cell {
    std::string caption;
    SDL_Surface* picture = nullptr; // RGBA, already scaled to CELL_HEIGHT
    int width = CELL_HEIGHT * 9 / 16;
};

SDL_Surface* loadScaled(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        std::fprintf(stderr, "contact_sheet: %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return nullptr;
    const int width = std::max(1, rgba->w * CELL_HEIGHT / std::max(1, rgba->h));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, CELL_HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
    if (scaled && SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        scaled = nullptr;
    }
    SDL_FreeSurface(rgba);
    return scaled;
}

void drawText(SDL_Surface* target, TTF_Font* font, const std::string& text, int x, int y) {
    if (!font || text.empty())
        return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 40, 40, 255});
    if (!rendered)
        return;
    SDL_Rect at{x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, target, &at);
    SDL_FreeSurface(rendered);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--cell-height") {
        CELL_HEIGHT = std::clamp(std::atoi(argv[2]), 64, 4096);
        argc -= 2;
        argv += 2;
    }
    if (argc < 4 || (argc - 4) % 2 != 0) {
        std::fprintf(stderr,
                     "usage: contact_sheet [--cell-height N] OUT.png FONT.ttf TITLE [CAPTION PICTURE]...\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "contact_sheet: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* captionFont = TTF_OpenFont(argv[2], std::max(10, CELL_HEIGHT / 24));
    TTF_Font* titleFont = TTF_OpenFont(argv[2], std::max(14, CELL_HEIGHT / 14));
    if (!captionFont || !titleFont)
        std::fprintf(stderr, "contact_sheet: %s: %s (no captions)\n", argv[2], TTF_GetError());

    std::vector<Cell> cells;
    int failures = 0;
    for (int i = 4; i + 1 < argc; i += 2) {
        Cell cell;
        cell.caption = argv[i];
        cell.picture = loadScaled(argv[i + 1]);
        if (cell.picture)
            cell.width = cell.picture->w;
        else
            ++failures;
        cells.push_back(cell);
    }

    // Each row is as wide as its pictures; the sheet as wide as its widest row.
    const int rows = std::max<int>(1, (int(cells.size()) + COLUMNS - 1) / COLUMNS);
    int sheetWidth = GAP;
    for (int row = 0; row < rows; ++row) {
        int width = GAP;
        for (size_t i = row * COLUMNS; i < std::min(cells.size(), size_t(row + 1) * COLUMNS); ++i)
            width += cells[i].width + GAP;
        sheetWidth = std::max(sheetWidth, width);
    }
    const int rowHeight = CELL_HEIGHT + captionHeight() + GAP;
    const int sheetHeight = titleHeight() + rows * rowHeight + GAP;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, sheetWidth, sheetHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        std::fprintf(stderr, "contact_sheet: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 245, 245, 240, 255));
    drawText(sheet, titleFont, argv[3], GAP, 4);

    for (size_t i = 0; i < cells.size(); ++i) {
        const int row = int(i) / COLUMNS;
        int x = GAP;
        for (size_t j = row * COLUMNS; j < i; ++j)
            x += cells[j].width + GAP;
        const int y = titleHeight() + row * rowHeight;
        SDL_Rect at{x, y, cells[i].width, CELL_HEIGHT};
        if (cells[i].picture) {
            SDL_SetSurfaceBlendMode(cells[i].picture, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(cells[i].picture, nullptr, sheet, &at);
            SDL_FreeSurface(cells[i].picture);
        } else {
            SDL_FillRect(sheet, &at, SDL_MapRGBA(sheet->format, 160, 160, 160, 255));
        }
        drawText(sheet, captionFont, cells[i].caption, x, y + CELL_HEIGHT + 4);
    }

    const bool saved = IMG_SavePNG(sheet, argv[1]) == 0;
    if (!saved)
        std::fprintf(stderr, "contact_sheet: %s: %s\n", argv[1], IMG_GetError());
    SDL_FreeSurface(sheet);
    if (captionFont)
        TTF_CloseFont(captionFont);
    if (titleFont)
        TTF_CloseFont(titleFont);
    TTF_Quit();
    SDL_Quit();
    return saved && failures == 0 ? 0 : 1;
}
