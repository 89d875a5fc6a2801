/*
 * Turns the dictionary into scored letter banks, each identified by a key of seven sorted
 * lower-case letters. The constructor indexes the words by their sorted letters, so the words of a
 * key are found by looking up each sub-multiset of the key instead of scanning the dictionary.
 * rankedBanks takes each candidate key through word lookup, the count and blocklist filters, the
 * choice of the required word, the scramble and problemsOf, then scores and sorts the survivors.
 * build cuts that list and ranks difficulty last. The index is filled once and only read
 * afterwards.
 */
#include "BankBuilder.h"

#include "LetterCounts.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Repeated letters make banks that look alike and offer fewer distinct words.
constexpr int REPEAT_PENALTY = 4;

// Letters by how rarely they occur in English text; rare letters make a bank harder to read.
int letterPenalty(char lower) {
    switch (lower) {
    case 'j':
    case 'q':
    case 'x':
    case 'z':
        return 15;
    case 'k':
    case 'v':
        return 8;
    case 'b':
    case 'f':
    case 'g':
    case 'm':
    case 'p':
    case 'w':
    case 'y':
        return 2;
    // An upper-case letter would also land here and cost nothing, so callers pass letters of the
    // lower-case key.
    default:
        return 0;
    }
}

// Ten is the highest weight; qualityScore divides by ten per word, so a bank made up of size 10
// words alone reaches 100.
int commonnessWeight(int size) {
    switch (size) {
    case 10:
        return 10;
    case 20:
        return 6;
    default:
        return 2;
    }
}

int requiredBonus(int size) {
    switch (size) {
    case 10:
        return 20;
    case 20:
        return 10;
    // Also reached for a bank without a required word, for which qualityScore passes 35.
    default:
        return 0;
    }
}

// Both ends count: 10 and 20 words earn 10 points, 9 or 21 earn 5.
int countBonus(std::size_t count) {
    return count >= 10 && count <= 20 ? 10 : 5;
}

// How hard the words of a size are to think of: 0 for the most common.
int rarity(int size) {
    switch (size) {
    case 10:
        return 0;
    case 20:
        return 1;
    default:
        return 2;
    }
}

// A BankWord has two sizes: text.size() is its number of letters, while the member size says how
// common it is, lower being more common.
bool isLong(const BankWord& w) {
    return w.text.size() >= 6;
}
bool isSeven(const BankWord& w) {
    return w.text.size() == BankBuilder::BANK_LETTERS;
}
// requiredIndexOf applies the same two lengths when it picks the word; if they differed,
// problemsOf would reject banks for the word chosen here.
bool isRequiredLength(const std::string& text) {
    return text.size() == 5 || text.size() == 6;
}

std::size_t distinctLetters(const std::string& letters) {
    const LetterCounts counts(letters);
    std::size_t distinct = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        distinct += counts.count(c) > 0 ? 1 : 0;
    }
    return distinct;
}

// Breaks ties between equal lengths by text, so lists of distinct words have exactly one sorted
// order.
bool wordOrder(const BankWord& a, const BankWord& b) {
    if (a.text.size() != b.text.size()) {
        return a.text.size() < b.text.size();
    }
    return a.text < b.text;
}

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : text) {
        // The cast keeps a negative char from being sign-extended over the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Advances the caller's state on every call, so successive calls with one variable give a sequence
// fixed by its starting value.
std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Calls visit(sub) for every distinct sub-multiset of the sorted letters, sub sorted as well.
template <typename Visit>
void forEachSubMultiset(const std::string& sorted, std::size_t from, std::string& sub, Visit& visit) {
    if (from == sorted.size()) {
        visit(sub);
        return;
    }
    // Equal letters are handled as one run, choosing how many to take rather than which ones, so
    // no sub-multiset comes twice: "aab" gives 3 x 2 = 6 visits, not 8.
    std::size_t run = from;
    while (run < sorted.size() && sorted[run] == sorted[from]) {
        ++run;
    }
    const std::size_t base = sub.size();
    for (std::size_t take = 0; take <= run - from; ++take) {
        // Drops the copies added by the previous round before adding one more; deeper calls have
        // already restored their own part of the shared buffer.
        sub.resize(base);
        sub.append(take, sorted[from]);
        forEachSubMultiset(sorted, run, sub, visit);
    }
    sub.resize(base);
}

} // namespace

BankBuilder::BankBuilder(const WordList& list, const std::set<std::string>& blocklist)
    : mWords(list.words()) {
    // The index stores positions in mWords, so mWords must not be reordered or shortened after
    // this loop. Anagrams share one entry.
    for (std::size_t i = 0; i < mWords.size(); ++i) {
        mAnagrams[LetterCounts(mWords[i].text).sortedLetters()].push_back(i);
    }
    for (const auto& word : blocklist) {
        const LetterCounts letters(word);
        // Words too short, longer than a bank or with characters outside a-z are left out, as they
        // could not match a word spelled from seven letters.
        if (letters.isValid() && word.size() >= WordList::MIN_LETTERS && word.size() <= BANK_LETTERS) {
            mBlocked.push_back(letters);
        }
    }
}

bool BankBuilder::spellsBlockedWord(const std::string& key) const {
    const LetterCounts bank(key);
    return std::any_of(mBlocked.begin(), mBlocked.end(),
                       [&](const LetterCounts& blocked) { return bank.canSpell(blocked); });
}

std::vector<std::string> BankBuilder::candidateKeys() const {
    std::vector<std::string> keys;
    for (const auto& word : mWords) {
        const std::string sorted = LetterCounts(word.text).sortedLetters();
        if (word.text.size() == BANK_LETTERS) {
            keys.push_back(sorted);
        } else if (word.text.size() == BANK_LETTERS - 1) {
            // A six-letter word yields 26 keys, one per added letter. The extra letter lands at
            // the end, so the key is sorted again: "aelnpt" plus "b" becomes "abelnpt".
            for (char extra = 'a'; extra <= 'z'; ++extra) {
                keys.push_back(LetterCounts(sorted + extra).sortedLetters());
            }
        }
    }
    // Anagrams, and different six-letter words with a fitting extra letter, lead to the same key;
    // sorting first brings the duplicates together for unique.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void BankBuilder::wordsOf(const std::string& key, std::vector<BankWord>& words,
                          std::vector<BankWord>& bonusWords) const {
    words.clear();
    bonusWords.clear();
    auto visit = [&](const std::string& sub) {
        if (sub.size() < WordList::MIN_LETTERS) {
            return;
        }
        const auto it = mAnagrams.find(sub);
        if (it == mAnagrams.end()) {
            return;
        }
        for (std::size_t index : it->second) {
            const auto& entry = mWords[index];
            (WordList::isCommon(entry.size) ? words : bonusWords).push_back({entry.text, entry.size});
        }
    };
    std::string sub;
    // The key must be sorted, since runs of equal letters are found by comparing neighbours. The
    // empty sub-multiset is visited too and dropped by the length test in visit.
    forEachSubMultiset(key, 0, sub, visit);
    std::sort(words.begin(), words.end(), wordOrder);
    std::sort(bonusWords.begin(), bonusWords.end(), wordOrder);
}

std::vector<std::string> BankBuilder::problemsOf(const Bank& bank) {
    std::vector<std::string> problems;
    // LetterCounts drops characters outside a-z and lowers the case, so a key with a digit, a
    // capital or unsorted letters does not survive the round trip unchanged.
    if (bank.key.size() != BANK_LETTERS || LetterCounts(bank.key).sortedLetters() != bank.key ||
        LetterCounts(bank.letters).sortedLetters() != bank.key) {
        problems.push_back("letters are not seven letters a-z");
    }
    if (distinctLetters(bank.key) < MIN_DISTINCT_LETTERS) {
        problems.push_back("fewer than " + std::to_string(MIN_DISTINCT_LETTERS) + " distinct letters");
    }
    if (bank.words.size() < MIN_WORDS || bank.words.size() > MAX_WORDS) {
        problems.push_back(std::to_string(bank.words.size()) + " bank words, not " +
                           std::to_string(MIN_WORDS) + " to " + std::to_string(MAX_WORDS));
    }
    // Built around a long word: a bank word of six or seven letters, or a seven-letter bonus word.
    if (std::none_of(bank.words.begin(), bank.words.end(), isLong) &&
        std::none_of(bank.bonusWords.begin(), bank.bonusWords.end(), isSeven)) {
        problems.push_back("no six- or seven-letter word");
    }
    // The range test comes first because requiredIndexOf returns words.size() when no word has a
    // fitting length.
    if (bank.requiredIndex >= bank.words.size() || !isRequiredLength(bank.words[bank.requiredIndex].text)) {
        problems.push_back("no required word of five or six letters");
    }
    const bool seven = std::any_of(bank.words.begin(), bank.words.end(), isSeven) ||
                       std::any_of(bank.bonusWords.begin(), bank.bonusWords.end(), isSeven);
    if (seven != bank.hasSevenLetterWord) {
        problems.push_back("seven-letter mark is wrong");
    }
    return problems;
}

std::vector<std::string> BankBuilder::problemsOfShipment(const std::vector<Bank>& banks) {
    std::vector<std::string> problems;
    for (const auto& bank : banks) {
        for (const auto& problem : problemsOf(bank)) {
            problems.push_back(bank.letters + ": " + problem);
        }
    }
    if (banks.size() < VERSUS_POSITIONS) {
        problems.push_back("only " + std::to_string(banks.size()) + " banks, versus play needs " +
                           std::to_string(VERSUS_POSITIONS));
    }
    const auto seven = static_cast<std::size_t>(
        std::count_if(banks.begin(), banks.end(), [](const Bank& b) { return b.hasSevenLetterWord; }));
    // Multiplying both sides avoids a rounded percentage: 2 of 5 banks compares 200 with 200 and
    // passes. The empty set needs its own test, since 0 < 0 is false.
    if (banks.empty() || seven * 100 < MIN_SEVEN_LETTER_PERCENT * banks.size()) {
        problems.push_back(std::to_string(seven) + " of " + std::to_string(banks.size()) +
                           " banks have a seven-letter word, fewer than " +
                           std::to_string(MIN_SEVEN_LETTER_PERCENT) + " %");
    }
    return problems;
}

std::size_t BankBuilder::requiredIndexOf(const std::vector<BankWord>& words) {
    // Most common first; among equally common words the shorter, then the alphabetically first.
    std::size_t best = words.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& w = words[i];
        if (w.text.size() != 5 && w.text.size() != 6) {
            continue;
        }
        // best equal to words.size() means nothing was picked yet; testing it first keeps
        // words[best] within range.
        if (best == words.size() || w.size < words[best].size ||
            (w.size == words[best].size && wordOrder(w, words[best]))) {
            best = i;
        }
    }
    return best;
}

int BankBuilder::qualityScore(const Bank& bank) {
    int weights = 0;
    for (const auto& w : bank.words) {
        weights += commonnessWeight(w.size);
    }
    const int count = static_cast<int>(bank.words.size());
    // Average weight scaled to 100: four words of size 10 and two of size 20 weigh 52, giving 5200
    // / 60 = 86. An empty list would divide by zero.
    const int commonness = count == 0 ? 0 : 100 * weights / (10 * count);
    int penalty = 0;
    for (std::size_t i = 0; i < bank.key.size(); ++i) {
        penalty += letterPenalty(bank.key[i]);
        // The key is sorted, so a letter equal to its predecessor is a repeat.
        penalty += (i > 0 && bank.key[i] == bank.key[i - 1]) ? REPEAT_PENALTY : 0;
    }
    const int required = bank.requiredIndex < bank.words.size() ? bank.words[bank.requiredIndex].size : 35;
    return commonness + requiredBonus(required) + countBonus(bank.words.size()) - penalty;
}

int BankBuilder::difficultyScoreOf(const Bank& bank) {
    const int count = static_cast<int>(bank.words.size());
    if (count == 0) {
        return 0;
    }
    // Fewer words, fewer ways to score: 0 for a full bank, 38 for the smallest.
    const int countPoints = 2 * std::max(0, static_cast<int>(MAX_WORDS) - count);
    // Rarer words are harder to think of: 0 when all are of size 10, 40 when all are of size 35.
    int rare = 0;
    for (const auto& w : bank.words) {
        rare += rarity(w.size);
    }
    // Multiplying before the integer division keeps the fraction: a rarity sum of 7 over 10 words
    // gives 140 / 10 = 14, whereas 7 / 10 alone would be 0.
    const int rarePoints = 20 * rare / count;
    // The required word costs a strike when missed: a rarer or a longer one makes the level harder.
    int requiredPoints = 0;
    if (bank.requiredIndex < bank.words.size()) {
        const auto& required = bank.words[bank.requiredIndex];
        requiredPoints = 10 * rarity(required.size) + (required.text.size() >= 6 ? 10 : 0);
    }
    return countPoints + rarePoints + requiredPoints;
}

void BankBuilder::rankDifficulty(std::vector<Bank>& banks) {
    std::vector<std::size_t> order(banks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Sorts positions rather than banks, so the caller's shipping order stays as it is.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (banks[a].difficultyScore != banks[b].difficultyScore) {
            return banks[a].difficultyScore < banks[b].difficultyScore;
        }
        return banks[a].key < banks[b].key;
    });
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        // Splits the ranks into ten nearly equal groups: of 25 banks, ranks 0 to 2 get level 1 and
        // rank 24 gets 1 + 240 / 25 = 10. With fewer than ten banks some levels stay empty.
        banks[order[rank]].difficulty =
            1 + static_cast<int>(rank * static_cast<std::size_t>(DIFFICULTY_LEVELS) / order.size());
    }
}

std::string BankBuilder::scramble(const std::string& key, const std::vector<BankWord>& words) {
    constexpr int ATTEMPTS = 64;
    // Seeding from the key makes the result repeatable. The state is set once outside the loop, so
    // each attempt goes on with new numbers instead of repeating the same order.
    std::uint64_t state = fnv1a(key);
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        std::string order = key;
        // A Fisher-Yates shuffle: each position from the last down swaps with one at or before it,
        // so the letters stay the same multiset.
        for (std::size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[splitMix64(state) % i]);
        }
        // Compared while still lower case, as the dictionary words are; the capitals come only
        // after an order is accepted.
        const bool spellsWord =
            std::any_of(words.begin(), words.end(), [&](const BankWord& w) { return w.text == order; });
        if (!spellsWord) {
            std::transform(order.begin(), order.end(), order.begin(),
                           [](char c) { return static_cast<char>(c - 'a' + 'A'); });
            return order;
        }
    }
    return {};
}

std::vector<Bank> BankBuilder::rankedBanks() const {
    std::vector<Bank> banks;
    for (const auto& key : candidateKeys()) {
        // Tested before wordsOf, so keys with too many repeats skip the costly enumeration.
        if (distinctLetters(key) < MIN_DISTINCT_LETTERS) {
            continue;
        }
        Bank bank;
        bank.key = key;
        wordsOf(key, bank.words, bank.bonusWords);
        if (bank.words.size() < MIN_WORDS || bank.words.size() > MAX_WORDS || spellsBlockedWord(key)) {
            continue;
        }
        // The index refers to the sorted order wordsOf leaves, so bank.words must not be
        // rearranged from here on.
        bank.requiredIndex = requiredIndexOf(bank.words);
        bank.hasSevenLetterWord = std::any_of(bank.words.begin(), bank.words.end(), isSeven) ||
                                  std::any_of(bank.bonusWords.begin(), bank.bonusWords.end(), isSeven);
        // Bonus words are included so that the scramble does not show one of those either.
        std::vector<BankWord> all = bank.words;
        all.insert(all.end(), bank.bonusWords.begin(), bank.bonusWords.end());
        bank.letters = scramble(bank.key, all);
        // Drops keys with enough words but no required word or no long word, as well as keys for
        // which each scramble attempt spelled a word.
        if (bank.letters.empty() || !problemsOf(bank).empty()) {
            continue;
        }
        bank.quality = qualityScore(bank);
        bank.difficultyScore = difficultyScoreOf(bank);
        banks.push_back(std::move(bank));
    }
    // Keys are unique after candidateKeys, so the last comparison settles every tie and the order
    // is fully determined.
    std::sort(banks.begin(), banks.end(), [](const Bank& a, const Bank& b) {
        if (a.hasSevenLetterWord != b.hasSevenLetterWord) {
            return a.hasSevenLetterWord;
        }
        if (a.quality != b.quality) {
            return a.quality > b.quality;
        }
        return a.key < b.key;
    });
    return banks;
}

std::vector<Bank> BankBuilder::build(std::size_t count) const {
    auto banks = rankedBanks();
    if (banks.size() > count) {
        banks.resize(count);
    }
    // Ranking after the cut spreads the levels over the banks that remain; 100 banks give ten per
    // level.
    rankDifficulty(banks);
    return banks;
}
