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
    default:
        return 0;
    }
}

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
    default:
        return 0;
    }
}

int countBonus(std::size_t count) {
    if (count >= 8 && count <= 15) {
        return 10;
    }
    if (count >= 6 && count <= 17) {
        return 5;
    }
    return 0;
}

bool wordOrder(const BankWord& a, const BankWord& b) {
    if (a.text.size() != b.text.size()) {
        return a.text.size() < b.text.size();
    }
    return a.text < b.text;
}

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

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
    std::size_t run = from;
    while (run < sorted.size() && sorted[run] == sorted[from]) {
        ++run;
    }
    const std::size_t base = sub.size();
    for (std::size_t take = 0; take <= run - from; ++take) {
        sub.resize(base);
        sub.append(take, sorted[from]);
        forEachSubMultiset(sorted, run, sub, visit);
    }
    sub.resize(base);
}

} // namespace

BankBuilder::BankBuilder(const WordList& list, const std::set<std::string>& blocklist)
    : mWords(list.words()) {
    for (std::size_t i = 0; i < mWords.size(); ++i) {
        mAnagrams[LetterCounts(mWords[i].text).sortedLetters()].push_back(i);
    }
    for (const auto& word : blocklist) {
        const LetterCounts letters(word);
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
            for (char extra = 'a'; extra <= 'z'; ++extra) {
                keys.push_back(LetterCounts(sorted + extra).sortedLetters());
            }
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::vector<BankWord> BankBuilder::wordsOf(const std::string& key) const {
    std::vector<BankWord> found;
    auto visit = [&](const std::string& sub) {
        if (sub.size() < WordList::MIN_LETTERS) {
            return;
        }
        const auto it = mAnagrams.find(sub);
        if (it == mAnagrams.end()) {
            return;
        }
        for (std::size_t index : it->second) {
            found.push_back({mWords[index].text, mWords[index].size});
        }
    };
    std::string sub;
    forEachSubMultiset(key, 0, sub, visit);
    std::sort(found.begin(), found.end(), wordOrder);
    return found;
}

bool BankBuilder::qualifies(const std::vector<BankWord>& words) const {
    if (words.size() < MIN_WORDS || words.size() > MAX_WORDS) {
        return false;
    }
    return std::any_of(words.begin(), words.end(),
                       [](const BankWord& w) { return w.text.size() == 5 || w.text.size() == 6; });
}

std::size_t BankBuilder::requiredIndexOf(const std::vector<BankWord>& words) {
    // Most common first; among equally common words the shorter, then the alphabetically first.
    std::size_t best = words.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& w = words[i];
        if (w.text.size() != 5 && w.text.size() != 6) {
            continue;
        }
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

int BankBuilder::difficultyOf(const Bank& bank) {
    const std::size_t count = bank.words.size();
    const auto rare = static_cast<std::size_t>(
        std::count_if(bank.words.begin(), bank.words.end(), [](const BankWord& w) { return w.size == 35; }));
    const int countPoints = count <= 7 ? 2 : (count <= 11 ? 1 : 0);
    const int rarePoints = 2 * rare >= count ? 2 : (4 * rare >= count ? 1 : 0);
    return 1 + countPoints + rarePoints;
}

std::string BankBuilder::scramble(const std::string& key, const std::vector<BankWord>& words) {
    constexpr int ATTEMPTS = 64;
    std::uint64_t state = fnv1a(key);
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        std::string order = key;
        for (std::size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[splitMix64(state) % i]);
        }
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
        auto words = wordsOf(key);
        if (!qualifies(words) || spellsBlockedWord(key)) {
            continue;
        }
        Bank bank;
        bank.key = key;
        bank.words = std::move(words);
        bank.requiredIndex = requiredIndexOf(bank.words);
        bank.hasSevenLetterWord = std::any_of(bank.words.begin(), bank.words.end(), [](const BankWord& w) {
            return w.text.size() == BANK_LETTERS;
        });
        bank.letters = scramble(bank.key, bank.words);
        if (bank.letters.empty()) {
            continue;
        }
        bank.quality = qualityScore(bank);
        bank.difficulty = difficultyOf(bank);
        banks.push_back(std::move(bank));
    }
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
    return banks;
}
