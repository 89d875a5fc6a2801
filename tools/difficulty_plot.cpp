// Plays many seeded solo games on a copy of the shipped word database, picking each level's bank
// as the play screen does (DifficultyCurve, then WordDatabase's solo pick, then the usage count
// raised), and draws the difficulty the levels got: per level the middle half of the games as a
// bar, the median as a dot, the curve's target as a line. Prints the same figures as a table.
//
//   difficulty_plot RESOURCES_DIR FONT.ttf OUT.png [GAMES] [LEVELS]
#include "model/DifficultyCurve.h"
#include "model/GameData.h"
#include "store/DatabaseHelper.h"
#include "store/WordDatabase.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sizes are in pixels. The margins leave a plot area of 1080 by 520.
constexpr int WIDTH = 1200;
constexpr int HEIGHT = 700;
constexpr int LEFT = 90;
constexpr int RIGHT = 30;
constexpr int TOP = 100;
constexpr int BOTTOM = 80;

// Runs the solo query and listens in on its rows: the callback passes each one to BankRows, which
// supplies the letters, and also reads the difficulty from the fourth column. Without a row or a
// value there the result stays 0, below the 1 to 10 scale.
int pick(DatabaseHelper& db, int wanted, std::string& letters) {
    WordDatabase::BankRows rows;
    int difficulty = 0;
    WordDatabase::selectLetterBank(
        db, -1,
        [&](int columns, char** values, char** names) {
            rows.acceptRow(columns, values, names);
            if (columns > 3 && values[3] != nullptr)
                difficulty = std::atoi(values[3]);
            return 0;
        },
        wanted);
    letters = rows.letters;
    return difficulty;
}

// Takes the values by copy, so sorting leaves the caller's order alone. The result is an actual
// value, never an average: of 200 values, 25 percent picks index 50, and of four, 50 percent picks
// the third. The minimum keeps 100 percent inside the list. The list must not be empty, which main
// ensures by playing at least one game.
int quantile(std::vector<int> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<size_t>(percent) / 100)];
}

// Here y is the middle of the line, while x is its left edge unless centred is set. Without a font
// nothing is drawn, so the plot still appears, only unlabelled.
void text(SDL_Surface* target, TTF_Font* font, const std::string& line, int x, int y, bool centred = false) {
    SDL_Surface* rendered =
        font ? TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{40, 40, 40, 255}) : nullptr;
    if (!rendered)
        return;
    SDL_Rect at{centred ? x - rendered->w / 2 : x, y - rendered->h / 2, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, target, &at);
    SDL_FreeSurface(rendered);
}

void fill(SDL_Surface* target, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(target, &rect, SDL_MapRGBA(target->format, r, g, b, 255));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: difficulty_plot RESOURCES_DIR FONT.ttf OUT.png [GAMES] [LEVELS]\n");
        return 2;
    }
    const int games = argc > 4 ? std::max(1, std::atoi(argv[4])) : 200;
    // At most 60 levels keeps each column at least 18 pixels wide, enough for a visible bar.
    const int levels = argc > 5 ? std::clamp(std::atoi(argv[5]), 2, 60) : 30;

    const fs::path area = fs::temp_directory_path() / ("difficulty-plot-" + std::to_string(::getpid()));
    fs::remove_all(area);
    fs::create_directories(area);
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string&) {});
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Writes go to the scratch directory and lookups to the given resources, so the usage counts
    // raised below stay out of the shipped database.
    files.setWritablePath(area.string() + "/");
    files.setSearchPaths({std::string(argv[1]) + "/"});
    // Indexed by level minus one; each list gets one difficulty per game.
    std::vector<std::vector<int>> byLevel(static_cast<size_t>(levels));
    {
        // The copy has to exist before it is opened. The enclosing block ends both helpers before
        // the directory is removed.
        DatabaseHelper launcher;
        launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
        DatabaseHelper db;
        if (db.openDB(DatabaseHelper::WORD_DB) != 0) {
            std::fprintf(stderr, "difficulty_plot: no word database in %s\n", argv[1]);
            return 1;
        }
        for (int game = 0; game < games; ++game) {
            // A fixed seed per game makes runs repeatable. The games share one database, though,
            // so usage counts raised in one carry over into the next.
            std::mt19937 draws(static_cast<uint32_t>(game + 1));
            GameData record;
            record.setMode(GameData::FREE_PLAY_MODE);
            for (int level = 1; level <= levels; ++level) {
                // The record runs one behind: level 1 is picked with the record at 0, while
                // targetForLevel is asked with levels from 1.
                record.setLevel(level - 1);
                std::string letters;
                // One draw per level, whatever bank comes back, keeps a game's random sequence
                // independent of the database.
                const int difficulty = pick(db, DifficultyCurve::wantedFor(record, draws()), letters);
                WordDatabase::markLetterComboAsUsed(db, letters, 0);
                byLevel[static_cast<size_t>(level - 1)].push_back(difficulty);
            }
        }
    }
    fs::remove_all(area);

    std::printf("level  target  p10  p25  median  p75  p90\n");
    for (int level = 1; level <= levels; ++level) {
        const auto& values = byLevel[static_cast<size_t>(level - 1)];
        std::printf("%5d  %6d  %3d  %3d  %6d  %3d  %3d\n", level, DifficultyCurve::targetForLevel(level),
                    quantile(values, 10), quantile(values, 25), quantile(values, 50), quantile(values, 75),
                    quantile(values, 90));
    }

    // The table is already printed, so the figures survive a failure here. No SDL subsystem is
    // requested because drawing on surfaces in memory needs no display.
    if (SDL_Init(0) != 0 || TTF_Init() != 0)
        return 1;
    TTF_Font* font = TTF_OpenFont(argv[2], 18);
    TTF_Font* title = TTF_OpenFont(argv[2], 24);
    SDL_Surface* plot = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
    fill(plot, 0, 0, WIDTH, HEIGHT, 250, 250, 246);
    const int plotWidth = WIDTH - LEFT - RIGHT;
    const int plotHeight = HEIGHT - TOP - BOTTOM;
    const int step = plotWidth / levels;
    // Turns a difficulty into a pixel row, with harder banks higher up. 10.5 lands on TOP at 100,
    // 5.5 on 360 and 0.5 on 620, which leaves half a unit of room beyond 10 and 1.
    auto yOf = [&](double difficulty) {
        return TOP + static_cast<int>((10.5 - difficulty) / 10.0 * plotHeight);
    };
    // The middle of the level's column. With 30 levels the step is 36, so level 1 sits at 90 + 18
    // = 108.
    auto xOf = [&](int level) { return LEFT + step * (level - 1) + step / 2; };
    for (int d = 1; d <= 10; ++d) {
        fill(plot, LEFT, yOf(d), plotWidth, 1, 215, 215, 210);
        text(plot, font, std::to_string(d), LEFT - 25, yOf(d), true);
    }
    for (int level = 1; level <= levels; ++level) {
        const auto& values = byLevel[static_cast<size_t>(level - 1)];
        const int x = xOf(level);
        const int low = yOf(quantile(values, 10));
        const int high = yOf(quantile(values, 90));
        // Rows grow downwards, so the 90 percent end has the smaller y. The extra pixel keeps the
        // line visible when both ends coincide.
        fill(plot, x - 1, high, 3, low - high + 1, 150, 170, 200);
        // The 0.2 added at either end gives the bar a height of about 21 pixels even when both
        // quartiles are the same difficulty.
        const int q1 = yOf(quantile(values, 25) - 0.2);
        const int q3 = yOf(quantile(values, 75) + 0.2);
        fill(plot, x - step / 4, q3, step / 2, q1 - q3 + 1, 110, 140, 190);
        fill(plot, x - 5, yOf(quantile(values, 50)) - 5, 11, 11, 200, 60, 40);
        // The last level has no next point to join. Each segment starts on top of its own level's
        // bar and dot, and the next level is then drawn over its end.
        if (level < levels) {
            // The curve's target, a line from this level to the next.
            const int y0 = yOf(DifficultyCurve::targetForLevel(level));
            const int y1 = yOf(DifficultyCurve::targetForLevel(level + 1));
            // Draws the slope as columns one pixel wide and three high. Multiplying before
            // dividing keeps the integer slope: from 400 to 380 over 36 pixels, i = 18 gives 390,
            // less one to centre the thickness.
            for (int i = 0; i <= step; ++i)
                fill(plot, x + i, y0 + (y1 - y0) * i / step - 1, 1, 3, 60, 60, 60);
        }
        // Labels levels 1, 5, 10 and so on, so that the numbers do not crowd.
        if (level == 1 || level % 5 == 0)
            text(plot, font, std::to_string(level), x, HEIGHT - BOTTOM + 20, true);
    }
    text(plot, title, "Bank difficulty by solo level, " + std::to_string(games) + " seeded games", LEFT, 24);
    text(plot, font,
         "red: median    blue bar: middle half of the games    thin line: 10 % to 90 %    black: the curve's "
         "target",
         LEFT, 56);
    text(plot, font, "level", LEFT + plotWidth / 2, HEIGHT - 25, true);
    text(plot, font, "difficulty", 10, TOP - 22);
    const bool saved = IMG_SavePNG(plot, argv[3]) == 0;
    SDL_FreeSurface(plot);
    if (font)
        TTF_CloseFont(font);
    if (title)
        TTF_CloseFont(title);
    TTF_Quit();
    SDL_Quit();
    // Only a failed save counts here; a font that did not open leaves the exit code at 0.
    return saved ? 0 : 1;
}
