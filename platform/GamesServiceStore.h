#pragma once

#include "sql/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The desktop games service's own file: the player's profile name, achievements (progress and the
// time each was unlocked) and the best scores of each leaderboard. Only a file that fails its own
// check is set aside as "<name>.corrupt" and started anew; one that cannot be used now (a lock,
// a permission, a full disk) is left as it is for a later open.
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

    // path: the file; false (and logged) when it cannot be used now or even after starting anew.
    bool open(const std::string& path);
    bool isOpen() const { return mDb.isOpen(); }
    void close();

    std::string profileName() const; // "" before the first sign-in
    void setProfileName(const std::string& name);

    // true when this call unlocked it (an achievement unlocks once). *failed (when given) tells a
    // step that could not be stored (the caller keeps it to try again) from one that changed nothing.
    bool unlock(const std::string& id, int64_t now, bool* failed = nullptr);
    // Adds steps; unlocks once the total reaches stepsToUnlock. true when this call unlocked it.
    bool increment(const std::string& id, int steps, int stepsToUnlock, int64_t now, bool* failed = nullptr);
    std::optional<AchievementState> achievement(const std::string& id) const;

    // Keeps the SCORES_KEPT best scores of the leaderboard; false (logged) when it could not be stored.
    bool submitScore(const std::string& leaderboard, const std::string& player, int64_t score, int64_t now);
    // Best first; ties by the earlier submission.
    std::vector<Score> topScores(const std::string& leaderboard, int count = SCORES_KEPT) const;

private:
    enum class Opened { READY, DAMAGED, UNAVAILABLE };
    Opened openChecked(const std::string& path);
    bool stepDone(sql::Statement& statement) const;

    // Read and written only on the main thread; mutable so readers can prepare statements.
    mutable sql::Connection mDb;
};
