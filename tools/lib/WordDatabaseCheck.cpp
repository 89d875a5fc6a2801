/*
 * Reads a word database into memory and derives figures and lists of deviations from that copy.
 * load comes first: it fills the banks in rowid order and counts rows that belong to no bank.
 * figures and the blocklist checks work on the copy alone, while positionsInOrder opens the same
 * path again and compares live query results with it. The dictionary checks try every word against
 * every bank by letter counts, a different route from the sub-multiset lookup in BankBuilder, so
 * they do not depend on its index.
 */
#include "WordDatabaseCheck.h"

#include "LetterCounts.h"

#include "sql/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <map>

namespace {

bool openReadOnly(sql::Connection& db, const std::string& path, std::string& error) {
    if (db.open(path, SQLITE_OPEN_READONLY) != SQLITE_OK) {
        error = "cannot open " + path + ": " + db.errorMessage();
        return false;
    }
    return true;
}

// Writes error only on failure and still returns the statement, so callers test isValid(). When
// several statements fail in load, the message of the last one remains.
sql::Statement prepare(const sql::Connection& db, const char* sql, std::string& error) {
    sql::Statement statement = db.prepare(sql);
    if (!statement.isValid()) {
        error = db.errorMessage();
    }
    return statement;
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Bit 0 stands for a, bit 25 for z, and bit 31 for any other character, capitals included, so
// callers lower the case first. Repeats vanish: "cab" and "abacca" both give 7.
std::uint32_t letterMask(const std::string& lower) {
    std::uint32_t mask = 0;
    for (char c : lower) {
        mask |= (c >= 'a' && c <= 'z') ? 1u << (c - 'a') : 1u << 31;
    }
    return mask;
}

bool isBankLetters(const std::string& letters) {
    return letters.size() == 7 &&
           std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

bool WordDatabaseCheck::load(const std::string& path, std::string& error) {
    mPath = path;
    // Clearing first keeps a second load from adding to the earlier one, and leaves no old banks
    // behind when opening fails.
    mBanks.clear();
    mOrphanRows = 0;
    mOrphanBonusRows = 0;
    sql::Connection db;
    if (!openReadOnly(db, path, error)) {
        return false;
    }
    // The rowid order becomes the order of mBanks, against which positionsInOrder compares each
    // offset.
    auto banks =
        prepare(db, "SELECT BankLetters, TimesUsed, Difficulty FROM LetterBank ORDER BY rowid", error);
    auto words = prepare(
        db, "SELECT BankLetters, RequiredWord, Word, Difficulty FROM WordCombos ORDER BY rowid", error);
    auto bonus = prepare(db, "SELECT BankLetters, Word FROM BonusWords ORDER BY rowid", error);
    if (!banks.isValid() || !words.isValid() || !bonus.isValid()) {
        error = path + ": " + error;
        return false;
    }
    // Maps letters to a position in mBanks rather than a pointer, which would dangle when the
    // vector grows.
    std::map<std::string, std::size_t> byLetters;
    while (banks.step() == SQLITE_ROW) {
        StoredBank bank;
        bank.letters = banks.columnText(0);
        bank.timesUsed = banks.columnInteger(1);
        bank.difficulty = static_cast<int>(banks.columnInteger(2));
        // Runs before push_back, when size() is still the position the new bank will take, and
        // before the move empties bank.letters. For repeated letters emplace keeps the first
        // position, so the word rows all go to that bank.
        byLetters.emplace(bank.letters, mBanks.size());
        mBanks.push_back(std::move(bank));
    }
    while (words.step() == SQLITE_ROW) {
        const auto it = byLetters.find(words.columnText(0));
        // Rows without a bank are counted rather than treated as a failure; figures reports them.
        if (it == byLetters.end()) {
            ++mOrphanRows;
            continue;
        }
        auto& bank = mBanks[it->second];
        const std::string word = words.columnText(2);
        bank.words.push_back(word);
        if (words.columnText(1) == "1") {
            bank.requiredWords.push_back(word);
        }
        // Kept for each row, so figures can tell when rows of one bank disagree with its
        // LetterBank value.
        bank.difficulties.push_back(static_cast<int>(words.columnInteger(3)));
    }
    while (bonus.step() == SQLITE_ROW) {
        const auto it = byLetters.find(bonus.columnText(0));
        if (it == byLetters.end()) {
            ++mOrphanBonusRows;
            continue;
        }
        mBanks[it->second].bonusWords.push_back(bonus.columnText(1));
    }
    return true;
}

WordDatabaseFigures WordDatabaseCheck::figures() const {
    WordDatabaseFigures f;
    f.bankCount = mBanks.size();
    f.orphanWordRows = mOrphanRows;
    f.orphanBonusRows = mOrphanBonusRows;
    // Minimums start from the first bank, because a start of 0 could never be undercut. The
    // distinct-letter minimum starts at the alphabet's 26 instead.
    f.minWords = mBanks.empty() ? 0 : mBanks.front().words.size();
    f.minBonusWords = mBanks.empty() ? 0 : mBanks.front().bonusWords.size();
    f.minDistinctLetters = mBanks.empty() ? 0 : 26;
    bool firstDifficulty = true;
    std::vector<std::size_t> wordCounts;
    std::vector<std::size_t> bonusCounts;
    for (const auto& bank : mBanks) {
        const auto isLong = [](const std::string& w) { return w.size() >= 6; };
        const auto isSeven = [](const std::string& w) { return w.size() == 7; };
        wordCounts.push_back(bank.words.size());
        bonusCounts.push_back(bank.bonusWords.size());
        f.bonusRows += bank.bonusWords.size();
        f.minBonusWords = std::min(f.minBonusWords, bank.bonusWords.size());
        f.maxBonusWords = std::max(f.maxBonusWords, bank.bonusWords.size());
        f.minDistinctLetters =
            std::min(f.minDistinctLetters,
                     static_cast<std::size_t>(std::popcount(letterMask(lowerCase(bank.letters)))));
        // The conditional applies to the whole && expression. none_of is true for an empty list,
        // so a bank without any words is counted here.
        f.banksWithoutLongWord +=
            std::none_of(bank.words.begin(), bank.words.end(), isLong) &&
                    std::none_of(bank.bonusWords.begin(), bank.bonusWords.end(), isSeven)
                ? 1
                : 0;
        f.banksWithMixedDifficulty += std::any_of(bank.difficulties.begin(), bank.difficulties.end(),
                                                  [&](int d) { return d != bank.difficulty; })
                                          ? 1
                                          : 0;
        // A negative difficulty cannot serve as an index, so such a bank is missing from
        // banksPerDifficulty, though its rows still enter the minimum and maximum below.
        if (bank.difficulty >= 0) {
            const auto d = static_cast<std::size_t>(bank.difficulty);
            if (f.banksPerDifficulty.size() <= d) {
                f.banksPerDifficulty.resize(d + 1);
            }
            ++f.banksPerDifficulty[d];
        }
        const std::size_t n = bank.words.size();
        f.wordRows += n;
        f.minWords = std::min(f.minWords, n);
        f.maxWords = std::max(f.maxWords, n);
        // The vector grows to the largest count seen, with new entries at zero: a first bank of 12
        // words makes 13 entries and raises the last to 1.
        if (f.wordsPerBank.size() <= n) {
            f.wordsPerBank.resize(n + 1);
        }
        ++f.wordsPerBank[n];
        const bool hasSeven = std::any_of(bank.words.begin(), bank.words.end(),
                                          [](const std::string& w) { return w.size() == 7; }) ||
                              std::any_of(bank.bonusWords.begin(), bank.bonusWords.end(),
                                          [](const std::string& w) { return w.size() == 7; });
        f.sevenLetterBanks += hasSeven ? 1 : 0;
        f.requiredRows += bank.requiredWords.size();
        f.banksWithOneRequired += bank.requiredWords.size() == 1 ? 1 : 0;
        f.requiredOfFiveOrSix +=
            std::count_if(bank.requiredWords.begin(), bank.requiredWords.end(),
                          [](const std::string& w) { return w.size() == 5 || w.size() == 6; });
        const auto spellsLetters = [&](const std::string& w) {
            return lowerCase(w) == lowerCase(bank.letters);
        };
        f.lettersSpellingSeven +=
            std::count_if(bank.words.begin(), bank.words.end(), spellsLetters) +
            std::count_if(bank.bonusWords.begin(), bank.bonusWords.end(), spellsLetters);
        f.malformedLetters += isBankLetters(bank.letters) ? 0 : 1;
        f.nonZeroTimesUsed += bank.timesUsed != 0 ? 1 : 0;
        // The range comes from the WordCombos rows, not from LetterBank. The flag makes the first
        // value replace the initial 0, which would otherwise pass for a real minimum.
        for (int d : bank.difficulties) {
            f.minDifficulty = firstDifficulty ? d : std::min(f.minDifficulty, d);
            f.maxDifficulty = firstDifficulty ? d : std::max(f.maxDifficulty, d);
            firstDifficulty = false;
        }
    }
    // Takes a copy because nth_element reorders its input. For an even count it gives the upper of
    // the two middle values: 6, 8, 10, 12 yields 10.
    auto median = [](std::vector<std::size_t> values) -> std::size_t {
        if (values.empty()) {
            return 0;
        }
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    f.medianWords = median(wordCounts);
    f.medianBonusWords = median(bonusCounts);
    return f;
}

// Returns the first offset that disagrees. It also returns 0 when the file cannot be opened or the
// query cannot be prepared; error then holds the reason.
std::size_t WordDatabaseCheck::positionsInOrder(std::size_t count, std::string& error) const {
    sql::Connection db;
    if (!openReadOnly(db, mPath, error)) {
        return 0;
    }
    // The game formats the offset into the text; a bound offset runs the same plan.
    auto query = prepare(db,
                         "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, "
                         "WordCombos.Difficulty from WordCombos where WordCombos.BankLetters = (select "
                         "LetterBank.BankLetters from LetterBank LIMIT 1 OFFSET ?)",
                         error);
    if (!query.isValid()) {
        return 0;
    }
    for (std::size_t offset = 0; offset < count; ++offset) {
        // SQLite refuses to bind a statement that has been stepped and not reset, so the reset
        // comes before the bind. Parameters are numbered from 1.
        query.reset();
        query.bind(1, static_cast<int64_t>(offset));
        std::vector<std::string> words;
        std::string letters;
        while (query.step() == SQLITE_ROW) {
            letters = query.columnText(0);
            words.push_back(query.columnText(2));
        }
        // The size test guards the two index accesses. The words are compared in order as well,
        // and a bank without WordCombos rows returns no letters and so does not match.
        if (offset >= mBanks.size() || letters != mBanks[offset].letters || words != mBanks[offset].words) {
            return offset;
        }
    }
    return count;
}

namespace {

// The dictionary as the brute-force searches read it; the letter-set mask only skips hopeless words fast.
struct Candidate {
    // Points into the list that words() yields, so that list must outlive the candidates.
    const DictionaryWord* entry;
    LetterCounts counts;
    std::uint32_t mask;
};

std::vector<Candidate> candidatesOf(const WordList& dictionary) {
    std::vector<Candidate> candidates;
    for (const auto& entry : dictionary.words()) {
        candidates.push_back({&entry, LetterCounts(entry.text), letterMask(entry.text)});
    }
    return candidates;
}

// Every dictionary word the bank's letters spell, split into common and other words, each sorted.
void spelledBy(const StoredBank& bank, const std::vector<Candidate>& candidates,
               std::vector<std::string>& common, std::vector<std::string>& other) {
    const LetterCounts letters(bank.letters);
    const std::uint32_t mask = letterMask(lowerCase(bank.letters));
    for (const auto& candidate : candidates) {
        // The mask rejects words using a letter the bank lacks but ignores repeats: for ABCDEFG,
        // "deed" passes the mask and is refused by canSpell, which needs two d and two e.
        if ((candidate.mask & ~mask) == 0 && letters.canSpell(candidate.counts)) {
            (WordList::isCommon(candidate.entry->size) ? common : other).push_back(candidate.entry->text);
        }
    }
    std::sort(common.begin(), common.end());
    std::sort(other.begin(), other.end());
}

std::vector<std::string> sortedLowerCase(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const auto& w : words) {
        out.push_back(lowerCase(w));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<std::string> WordDatabaseCheck::incompleteBanks(const WordList& dictionary) const {
    const auto candidates = candidatesOf(dictionary);
    std::vector<std::string> incomplete;
    for (const auto& bank : mBanks) {
        std::vector<std::string> common;
        std::vector<std::string> other;
        spelledBy(bank, candidates, common, other);
        // Both sides are sorted, so stored order and case do not matter, but a word stored twice
        // or in the wrong list does. Dictionary words are compared as they are and must be lower
        // case to match.
        if (sortedLowerCase(bank.words) != common || sortedLowerCase(bank.bonusWords) != other) {
            incomplete.push_back(bank.letters);
        }
    }
    return incomplete;
}

std::size_t WordDatabaseCheck::refusedWords(const WordList& dictionary) const {
    const auto candidates = candidatesOf(dictionary);
    std::size_t refused = 0;
    for (const auto& bank : mBanks) {
        std::vector<std::string> spelled;
        // Passing one vector for both outputs merges common and other words, as only being known
        // matters here, not in which list.
        spelledBy(bank, candidates, spelled, spelled);
        std::sort(spelled.begin(), spelled.end());
        auto known = sortedLowerCase(bank.words);
        const auto bonus = sortedLowerCase(bank.bonusWords);
        known.insert(known.end(), bonus.begin(), bonus.end());
        // Two sorted lists joined end to end are not sorted as a whole, and set_difference needs
        // both of its inputs sorted.
        std::sort(known.begin(), known.end());
        std::vector<std::string> missing;
        std::set_difference(spelled.begin(), spelled.end(), known.begin(), known.end(),
                            std::back_inserter(missing));
        // Counted per bank, so one word missing from two banks adds 2.
        refused += missing.size();
    }
    return refused;
}

std::vector<std::string> WordDatabaseCheck::blockedWords(const std::set<std::string>& blocklist) const {
    std::vector<std::string> found;
    for (const auto& bank : mBanks) {
        // Loops over pointers because a braced list of the vectors themselves would copy both.
        for (const auto* list : {&bank.words, &bank.bonusWords}) {
            for (const auto& w : *list) {
                // Only the stored word is lowered, so blocklist entries have to be lower case to
                // be found. A word stored in several banks is reported once for each.
                if (blocklist.count(lowerCase(w)) != 0) {
                    found.push_back(w);
                }
            }
        }
    }
    return found;
}

std::vector<std::string>
WordDatabaseCheck::banksSpellingBlockedWords(const std::set<std::string>& blocklist) const {
    // Counted once before the bank loop. An entry with characters outside a-z becomes invalid
    // counts, which canSpell never accepts.
    std::vector<LetterCounts> blocked;
    for (const auto& word : blocklist) {
        if (word.size() >= WordList::MIN_LETTERS && word.size() <= WordList::MAX_LETTERS) {
            blocked.emplace_back(word);
        }
    }
    std::vector<std::string> found;
    for (const auto& bank : mBanks) {
        // Tests the bank's letters rather than its stored words, so a blocked word is found even
        // when no table lists it.
        const LetterCounts letters(bank.letters);
        if (std::any_of(blocked.begin(), blocked.end(),
                        [&](const LetterCounts& w) { return letters.canSpell(w); })) {
            found.push_back(bank.letters);
        }
    }
    return found;
}
