/*
 * Derives the score limits of a game from the word lists in a SQLite database and checks scores
 * against them. One pass over the rows adds up points per bank and keeps the best single word; the
 * richest bank then limits a whole game and the best word limits each second. The check needs only
 * those two numbers and the elapsed time, so the database is closed before the bounds are
 * returned.
 */
#include "service/ScoreBounds.h"

#include "protocol/WordPoints.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace server {

uint32_t ScoreBounds::basePoints(int letters) {
    return protocol::wordPoints(letters);
}

std::optional<ScoreBounds> ScoreBounds::ofWordDatabase(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    sqlite3_stmt* words = nullptr;
    bool opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    // Bonus words score as any word does; a database from before them has no such table.
    bool bonusWords = false;
    if (opened &&
        sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'BonusWords'", -1,
                           &words, nullptr) == SQLITE_OK) {
        bonusWords = sqlite3_step(words) == SQLITE_ROW;
    }
    // Finalizing a null statement does nothing, so this also holds when the open or the prepare
    // failed.
    sqlite3_finalize(words);
    words = nullptr;
    const char* sql = bonusWords ? "SELECT BankLetters, length(Word) FROM WordCombos UNION ALL "
                                   "SELECT BankLetters, length(Word) FROM BonusWords"
                                 : "SELECT BankLetters, length(Word) FROM WordCombos";
    opened = opened && sqlite3_prepare_v2(db, sql, -1, &words, nullptr) == SQLITE_OK;
    std::map<std::string, uint64_t> perBank;
    uint64_t bestWord = 0;
    int status = opened ? SQLITE_ROW : SQLITE_ERROR;
    while (opened && (status = sqlite3_step(words)) == SQLITE_ROW) {
        const auto* bank = reinterpret_cast<const char*>(sqlite3_column_text(words, 0));
        const int letters = sqlite3_column_int(words, 1);
        // Widened before multiplying so the product stays in 64 bits. A five-letter word with 10
        // base points would count 10 * 4 * 5 = 200.
        const uint64_t points =
            uint64_t(basePoints(letters)) * LARGEST_MULTIPLIER * uint64_t(std::max(letters, 0));
        perBank[bank != nullptr ? bank : ""] += points;
        bestWord = std::max(bestWord, points);
    }
    // Anything but SQLITE_DONE means rows may be lacking, and partial sums would give limits that
    // are too low, so no bounds are returned. The message is copied before the close, since it
    // belongs to the connection.
    if (status != SQLITE_DONE) {
        if (error != nullptr) {
            *error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        }
        sqlite3_finalize(words);
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_finalize(words);
    sqlite3_close_v2(db);
    uint64_t richest = 0;
    for (const auto& [bank, points] : perBank) {
        richest = std::max(richest, points);
    }
    ScoreBounds bounds;
    // Clamped before the cast, as a sum past 32 bits would wrap round to a small limit.
    bounds.maxGame = static_cast<uint32_t>(std::min<uint64_t>(richest + BANK_CLEARED_BONUS, UINT32_MAX));
    bounds.maxPerSecond =
        static_cast<uint32_t>(std::min<uint64_t>(bestWord + BANK_CLEARED_BONUS, UINT32_MAX));
    return bounds;
}

bool ScoreBounds::plausible(uint32_t score, Duration sinceStart) const {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceStart).count();
    // The second in progress counts as a whole one: 2.9 seconds in, the limit is 3 * maxPerSecond.
    const uint64_t byNow = uint64_t(maxPerSecond) * uint64_t(std::max<int64_t>(seconds, 0) + 1);
    return score <= maxGame && score <= byNow;
}

} // namespace server
