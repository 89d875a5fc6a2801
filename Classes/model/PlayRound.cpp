/*
 * Judges, stores and scores the words of one level. A word's flags come from judge, verdictFor
 * turns them into a verdict, and acceptWord then stores the word, scores it and works out its
 * apples, in that order. Each stored word goes into mFoundWords and into one of mUsedWords or
 * mFoundBonusWords. Progress through the bank is told by comparing list sizes alone, so a word
 * must be stored only once; the used flag is what keeps repeats out.
 */
#include "model/PlayRound.h"

#include "protocol/WordPoints.h"

#include <algorithm>

namespace {
constexpr int SECOND_FOUR_LETTER_WORD = 2;
constexpr int THIRD_FOUR_LETTER_WORD = 3;
// More than this many words found earns the record's achievement.
constexpr size_t MANY_WORDS = 2;
constexpr size_t FEW_WORDS = 4;

struct PointsAchievement {
    int basePoints;
    GamesCatalog::Achievement achievement;
};
// Matched by exact base points, before multipliers. The last row equals LEVEL_CLEARED_BONUS, so
// the two must change together.
constexpr std::array<PointsAchievement, 4> WORD_POINT_ACHIEVEMENTS = {
    {{200, GamesCatalog::FIVE_LETTER_WORD},
     {500, GamesCatalog::SIX_LETTER_WORD},
     {1000, GamesCatalog::SEVEN_LETTER_WORD},
     {5000, GamesCatalog::BANK_CLEARED}}};
struct ScoreBand {
    int from;
    GamesCatalog::Achievement achievement;
};
// Highest band first: the first band the total reaches is the one unlocked.
constexpr std::array<ScoreBand, 7> SCORE_BANDS = {{{25000, GamesCatalog::SCORE_25000},
                                                   {20000, GamesCatalog::SCORE_20000},
                                                   {15000, GamesCatalog::SCORE_15000},
                                                   {10000, GamesCatalog::SCORE_10000},
                                                   {5000, GamesCatalog::SCORE_5000},
                                                   {2000, GamesCatalog::SCORE_2000},
                                                   {1000, GamesCatalog::SCORE_1000}}};
} // namespace

// Indexed by InfoMessage, so the order must follow the enum's values.
const std::array<const char*, PlayRound::NUM_INFO_MESSAGES> PlayRound::INFO_MESSAGE_TEXTS = {
    "INVALID WORD!",         "ALREADY USED!", "DON'T SWEAR!",
    "GAME OVER. TRY AGAIN!", " WORDS TO GO!", "REQUIRED WORD!",
    "YOU MISSED ",           "YOUR LOCKER",   ""};

const char* PlayRound::infoText(InfoMessage message) {
    // A negative value turns into a huge index, so the one comparison below catches both ends.
    const auto index = static_cast<size_t>(message);
    return index < INFO_MESSAGE_TEXTS.size() ? INFO_MESSAGE_TEXTS[index] : "";
}

std::string PlayRound::messageText(InfoMessage message) const {
    if (message == WORDS_TO_GO) // one word left reads "1 WORD TO GO!"
        return std::to_string(wordsLeft()) + (wordsLeft() == 1 ? " WORD TO GO!" : infoText(message));
    if (message == YOU_MISSED)
        return infoText(message) + mRequiredWord;
    return infoText(message);
}

bool PlayRound::contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The word is kept twice: isRequiredWord reads the copy here, storeUsedWord the one in the record.
// Setting both together keeps the two tests in agreement.
void PlayRound::setRequiredWord(const std::string& word, bool found) {
    mRequiredWord = word;
    mRecord.setRequiredWord(word);
    mRequiredWordFound = found;
}

void PlayRound::forgetRequiredWord() {
    mRequiredWord.clear();
    mRequiredWordFound = false;
}

// Leaves mRequiredWordFound alone; setRequiredWord or forgetRequiredWord resets that.
void PlayRound::clearFoundWords() {
    mUsedWords.clear();
    mFoundBonusWords.clear();
    mFoundWords.clear();
}

std::vector<std::string> PlayRound::wordsToSave() const {
    std::vector<std::string> words = mUsedWords;
    words.insert(words.end(), mFoundBonusWords.begin(), mFoundBonusWords.end());
    return words;
}

int PlayRound::wordsLeft() const {
    // Each size is cast before subtracting, as unsigned sizes would wrap instead of going below
    // zero.
    return static_cast<int>(mBankWords.size()) - static_cast<int>(mUsedWords.size());
}

bool PlayRound::isBankCleared() const {
    // Also true for an empty bank with nothing found, so the answer means something only once the
    // bank's words are set.
    return mUsedWords.size() == mBankWords.size();
}

bool PlayRound::isBankWord(const std::string& word) const {
    return contains(mBankWords, word);
}

bool PlayRound::isBonusWord(const std::string& word) const {
    // The bank wins: a word in both lists counts as a bank word, with its apples and its place in
    // the words left.
    return !isBankWord(word) && contains(mBonusWords, word);
}

bool PlayRound::isAcceptedWord(const std::string& word) const {
    return isBankWord(word) || contains(mBonusWords, word);
}

bool PlayRound::isUsedWord(const std::string& word) const {
    return contains(mFoundWords, word);
}

bool PlayRound::isRequiredWord(const std::string& word) const {
    // Without the empty check, having no letters spelled would match a required word that is not
    // known yet.
    return !mRequiredWord.empty() && word == mRequiredWord;
}

bool PlayRound::wasRequiredWordFound() const {
    return !mRequiredWord.empty() && contains(mUsedWords, mRequiredWord);
}

PlayRound::Flags PlayRound::judge(const std::string& word) const {
    return Flags{isAcceptedWord(word), isUsedWord(word), isRequiredWord(word), isBonusWord(word)};
}

PlayRound::Verdict PlayRound::verdictFor(const Flags& flags, int letters) {
    // Used comes before valid because a word found earlier is still valid and would otherwise be
    // accepted again. Of the invalid ones, two letters give TOO_SHORT and three give INVALID.
    if (flags.used)
        return Verdict::ALREADY_USED;
    if (!flags.valid)
        return letters >= SHORTEST_WORD ? Verdict::INVALID : Verdict::TOO_SHORT;
    return Verdict::ACCEPTED;
}

int PlayRound::basePointsFor(int letters) {
    const uint32_t points = protocol::wordPoints(letters);
    // Every length that wordPoints rates at 0 takes the bonus, so words passed here must have a
    // length that scores.
    return points > 0 ? int(points) : LEVEL_CLEARED_BONUS; // no letters: the level-cleared bonus
}

int PlayRound::applesForLength(int letters) {
    switch (letters) {
    case 4:
        return 2;
    case 5:
        return 3;
    case 6:
        return 4;
    case 7:
        return 5;
    default:
        return -1;
    }
}

int PlayRound::applesFor(const std::string& word, bool required, GameData::GameMode mode) {
    if (mode == GameData::VERSUS_MODE)
        return 0;
    const int apples = applesForLength(static_cast<int>(word.size()));
    const int bonus = required && mode == GameData::FREE_PLAY_MODE ? REQUIRED_WORD_APPLES : 0;
    // The -1 for "none" is raised to 0 before the bonus is added: a required three-letter word in
    // free play pays 2, not 1, and a five-letter one pays 3 + 2 = 5.
    return std::max(apples, 0) + bonus;
}

// False does not mean refused: the word is stored in each case, and true only singles out the
// required word. Bonus words return before that test.
bool PlayRound::storeUsedWord(const std::string& word) {
    mFoundWords.push_back(word);
    if (isBonusWord(word)) {
        mFoundBonusWords.push_back(word);
        return false;
    }
    mUsedWords.push_back(word);
    if (word != mRecord.getRequiredWord())
        return false;
    mRequiredWordFound = true;
    mRecord.addAchievement(GameData::WORD_STORED);
    return true;
}

int PlayRound::scoreWord(int letters, int multiplier) {
    if (letters == 4) {
        mRecord.addAchievement(GameData::FOUR_LETTER_WORD);
        const int fours = mRecord.count4LetterWords();
        // Tested for equality, so a count of 4 adds neither of these two.
        if (fours == SECOND_FOUR_LETTER_WORD)
            mRecord.addAchievement(GameData::SECOND_FOUR_LETTER_WORD);
        if (fours == THIRD_FOUR_LETTER_WORD)
            mRecord.addAchievement(GameData::THIRD_FOUR_LETTER_WORD);
    }
    // A word of 200 base points with multiplier 3 adds 600 to both scores. The record keeps them
    // as text, hence the int getters and to_string.
    const int points = basePointsFor(letters) * multiplier;
    mRecord.setRoundScore(std::to_string(mRecord.getRoundScoreInt() + points));
    mRecord.setTotalScore(std::to_string(mRecord.getTotalScoreInt() + points));
    return points;
}

PlayRound::Accepted PlayRound::acceptWord(const std::string& word, int multiplier, bool soloFreePlay,
                                          bool versus) {
    Accepted accepted;
    const bool requiredByBank = isRequiredWord(word);
    accepted.bonus = isBonusWord(word);
    // Must come before the counts below, which include this word: the first word found gets count
    // 1.
    storeUsedWord(word);
    accepted.count = mFoundWords.size();
    const int letters = static_cast<int>(word.size());
    accepted.basePoints = basePointsFor(letters);
    accepted.points = scoreWord(letters, multiplier);
    // A bonus word leaves mUsedWords as it was, so it stops here with required false and apples 0,
    // and cannot be the word that clears the bank.
    if (accepted.bonus) {
        accepted.bankCleared = isBankCleared();
        return accepted;
    }
    // Only bank words count here: this one is added from the third on, and the next one as well
    // from the fifth on.
    if (mUsedWords.size() > MANY_WORDS)
        mRecord.addAchievement(GameData::WORD_CONFIRMED_MANY);
    if (mUsedWords.size() > FEW_WORDS)
        mRecord.addAchievement(GameData::WORD_CONFIRMED_FEW);
    accepted.required = requiredByBank;
    if (requiredByBank)
        mRequiredWordFound = true;
    // Versus outranks soloFreePlay, and neither flag means graduation. The mode only decides the
    // apples.
    const GameData::GameMode mode = versus         ? GameData::VERSUS_MODE
                                    : soloFreePlay ? GameData::FREE_PLAY_MODE
                                                   : GameData::GRADUATION_MODE;
    accepted.apples = applesFor(word, requiredByBank, mode);
    accepted.bankCleared = isBankCleared();
    return accepted;
}

// Gives at most one score band: 500 base points with a total of 12000 earn SIX_LETTER_WORD and
// SCORE_10000, not the lower bands. A band is returned again for each later word while the total
// stays in it.
std::vector<GamesCatalog::Achievement> PlayRound::scoreAchievements(int basePoints, int totalScore) {
    std::vector<GamesCatalog::Achievement> earned;
    for (const PointsAchievement& achievement : WORD_POINT_ACHIEVEMENTS) {
        if (achievement.basePoints == basePoints)
            earned.push_back(achievement.achievement);
    }
    for (const ScoreBand& band : SCORE_BANDS) {
        if (totalScore >= band.from) {
            earned.push_back(band.achievement);
            break;
        }
    }
    return earned;
}

void PlayRound::addStrike(bool forgiven, bool versus) {
    if (!forgiven)
        mRecord.setNumStrikes(mRecord.getNumStrikes() + 1);
    // Checked even when the strike was forgiven, so a solo record already at three strikes is
    // closed too.
    if (isThirdStrike() && !versus)
        mRecord.setInProgress(0);
}

void PlayRound::removeStrike() {
    if (mRecord.getNumStrikes() > 0)
        mRecord.setNumStrikes(mRecord.getNumStrikes() - 1);
}

// After restartClock with a limit of 61, the 61st call is the first to return true. Later calls go
// on below zero and still return true.
bool PlayRound::tick() {
    --mTimeRemaining;
    return mTimeRemaining <= 0;
}
