/*
 * Turns the game record and the versus results into the texts, word columns and counters of the
 * level's report. Nearly all of it is static and works from its arguments alone. Only countTally
 * depends on the object, through two flags that loseConnection and reset also change.
 */
#include "model/LevelReport.h"

#include <algorithm>

LevelReport::Scores LevelReport::scoresFor(const GameData& record, const GameData::GameResults& results) {
    Scores scores;
    scores.roundScore = record.getRoundScore();
    if (record.getMode() == GameData::VERSUS_MODE) {
        scores.message = "Game Over";
        scores.roundCaption = "Your Score";
        scores.totalCaption = "Opponent Score";
        scores.connectionLost = results.result == GameData::GameResults::CONNECTION_LOST;
        scores.totalScore = scores.connectionLost ? NO_SCORE : std::to_string(results.player2Score);
        scores.tallyNow = results.result == GameData::GameResults::TOURNAMENT_OVER;
        return scores;
    }
    // A record at level 4 gives 5 here; versus play has returned by now and keeps 0.
    scores.levelShown = record.getLevel() + 1;
    if (record.getMode() == GameData::FREE_PLAY_MODE)
        scores.message = "LEVEL " + std::to_string(scores.levelShown);
    scores.totalScore = record.getTotalScore();
    return scores;
}

LevelReport::Outcome LevelReport::outcomeFor(const GameData& record) {
    if (record.getMode() == GameData::VERSUS_MODE)
        return Outcome::VERSUS_OVER;
    return record.getNumStrikes() >= MAX_STRIKES ? Outcome::GAME_OVER : Outcome::LEVEL_CLEARED;
}

LevelReport::GamesPlayed LevelReport::countGamesPlayed(int before) {
    // With 4 before, 5 is stored and no advert shows; with 5 before, the sixth screen shows it and
    // the count restarts at 0.
    const int played = before + 1;
    if (played % INTERSTITIAL_EVERY != 0)
        return {played, false};
    return {0, true};
}

int LevelReport::nextGradeLevel(int gradeLevel, bool gameOver, bool graduation) {
    if (gameOver)
        return 0;
    return graduation ? gradeLevel + 1 : gradeLevel;
}

bool LevelReport::isGraduationFinished(const GameData& record) {
    return record.getNumStrikes() == MAX_STRIKES || record.getLastLevel() == LAST_GRADE_LEVEL;
}

std::vector<std::string> LevelReport::foundWords(const GameData& record) {
    std::vector<std::string> found;
    record.getUsedWordList(found);
    if (found.size() > size_t(SHOWN_WORDS))
        found.resize(SHOWN_WORDS);
    return found;
}

std::vector<std::string> LevelReport::missedWords(const GameData& record) {
    std::vector<std::string> all;
    std::vector<std::string> found;
    record.getWordList(all);
    record.getUsedWordList(found);
    std::vector<std::string> missed;
    for (const std::string& word : all) {
        // The limit counts missed words, not words looked at: if the first 10 of 30 bank words
        // were found, the column gets the 11th to the 28th.
        if (missed.size() < size_t(SHOWN_WORDS) && std::find(found.begin(), found.end(), word) == found.end())
            missed.push_back(word);
    }
    return missed;
}

bool LevelReport::showsPersonalBest(const GameData& record, bool gameOver) {
    return gameOver && record.getMode() == GameData::FREE_PLAY_MODE;
}

// The versus and game-over texts are 17 characters long, the versus one through its padding, as is
// the level text for a one-digit level. Two digits make 18 and three make 19, the lengths
// movingLetterCount treats apart.
std::string LevelReport::bannerText(GameData::GameMode mode, int level, bool gameOver) {
    if (mode == GameData::VERSUS_MODE)
        return "    Game Over    ";
    if (gameOver)
        return "You are Quillory!";
    return "Level " + std::to_string(level) + " Completed";
}

size_t LevelReport::movingLetterCount(size_t bannerLength) {
    // Lengths 18 and 19 move whole; a banner of 20 falls through to the minimum and moves 17, one
    // of 10 moves all 10.
    if (bannerLength > ALWAYS_MOVING_LETTERS && bannerLength <= MAX_MOVING_LETTERS)
        return bannerLength;
    return std::min(bannerLength, ALWAYS_MOVING_LETTERS);
}

LevelReport::Tally LevelReport::tally(int mine, int theirs) {
    if (mine == theirs)
        return Tally::TIE;
    return mine > theirs ? Tally::WIN : Tally::LOSS;
}

const char* LevelReport::tallyKey(Tally tally) {
    switch (tally) {
    case Tally::WIN:
        return "wins";
    case Tally::LOSS:
        return "loses";
    case Tally::TIE:
        return "ties";
    }
    return "ties";
}

std::optional<LevelReport::Tally> LevelReport::countTally(int mine, int theirs) {
    // A lost connection returns before mTallied is set, so isTallied stays false for a game that
    // was not counted.
    if (mTallied || mConnectionLost)
        return std::nullopt;
    mTallied = true;
    return tally(mine, theirs);
}
