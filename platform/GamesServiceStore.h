#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The desktop games service's own file: the player's profile name, achievements (progress and the
// time each was unlocked) and the best scores of each leaderboard. A file that cannot be read is
// set aside as "<name>.corrupt" and started anew.
class GamesServiceStore {
public:
    static constexpr const char* FILE_NAME = "games.db";
    static constexpr int SCORES_KEPT = 20;

    struct AchievementState {
        std::string id;
        int steps = 0;
        std::optional<int64_t> unlockedAt; // seconds since the epoch
    };
    struct Score {
        std::string player;
        int64_t score = 0;
        int64_t submittedAt = 0;
    };

    // path: the file; false (and logged) when it cannot be used even after starting anew.
    bool open(const std::string& path);
    bool isOpen() const { return mDb != nullptr; }
    void close();

    std::string profileName() const; // "" before the first sign-in
    void setProfileName(const std::string& name);

    // true when this call unlocked it (an achievement unlocks once).
    bool unlock(const std::string& id, int64_t now);
    // Adds steps; unlocks once the total reaches stepsToUnlock. true when this call unlocked it.
    bool increment(const std::string& id, int steps, int stepsToUnlock, int64_t now);
    std::optional<AchievementState> achievement(const std::string& id) const;

    // Keeps the SCORES_KEPT best scores of the leaderboard.
    void submitScore(const std::string& leaderboard, const std::string& player, int64_t score, int64_t now);
    // Best first; ties by the earlier submission.
    std::vector<Score> topScores(const std::string& leaderboard, int count = SCORES_KEPT) const;

private:
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    bool openChecked(const std::string& path);
    bool exec(const char* sql) const;

    std::unique_ptr<sqlite3, Closer> mDb;
};
