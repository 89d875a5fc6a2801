// Prints the figures of a built word database and checks what the game relies on.
// Usage: worddb_check DB [--words words.txt] [--blocklist blocklist.txt]
// Exits 1 when a check fails.
#include "WordDatabaseCheck.h"
#include "WordList.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr std::size_t VERSUS_POSITIONS = 6317; // the versus path draws positions 0 to 6316

struct Options {
    std::string database;
    std::string words;
    std::string blocklist;
};

// The database path comes first, then flag/value pairs. A repeated flag keeps its last value.
bool parseOptions(int argc, char** argv, Options& options) {
    if (argc < 2) {
        return false;
    }
    options.database = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--words") {
            options.words = argv[i + 1];
        } else if (flag == "--blocklist") {
            options.blocklist = argv[i + 1];
        } else {
            return false;
        }
    }
    // The loop skips a last flag that has no value; the parity test catches it. Program, database
    // and one pair make 4 arguments, while a lone flag makes 3 and is refused.
    return argc % 2 == 0;
}

// Returns its argument so the caller can print a check and fold it into the overall result in one
// expression.
bool report(const char* what, bool ok) {
    std::printf("%-48s %s\n", what, ok ? "ok" : "FAILED");
    return ok;
}

void printFigures(const WordDatabaseFigures& f) {
    std::printf("banks                      %zu\n", f.bankCount);
    std::printf("word rows                  %zu\n", f.wordRows);
    std::printf("bank words per bank        median %zu, %zu to %zu\n", f.medianWords, f.minWords, f.maxWords);
    // The position in the vector is the number of words and the element is how many banks have
    // that many. Empty positions are not printed.
    for (std::size_t n = 0; n < f.wordsPerBank.size(); ++n) {
        if (f.wordsPerBank[n] != 0) {
            std::printf("  %2zu words                 %zu\n", n, f.wordsPerBank[n]);
        }
    }
    std::printf("bonus word rows            %zu\n", f.bonusRows);
    std::printf("bonus words per bank       median %zu, %zu to %zu\n", f.medianBonusWords, f.minBonusWords,
                f.maxBonusWords);
    // An empty database would divide by zero, so it is shown as 0.0.
    std::printf("banks with a 7-letter word %zu (%.1f %%)\n", f.sevenLetterBanks,
                f.bankCount == 0
                    ? 0.0
                    : 100.0 * static_cast<double>(f.sevenLetterBanks) / static_cast<double>(f.bankCount));
    std::printf("fewest distinct letters    %zu\n", f.minDistinctLetters);
    std::printf("required words             %zu\n", f.requiredRows);
    std::printf("difficulty                 %d to %d\n", f.minDifficulty, f.maxDifficulty);
    for (std::size_t d = 0; d < f.banksPerDifficulty.size(); ++d) {
        if (f.banksPerDifficulty[d] != 0) {
            std::printf("  difficulty %2zu            %zu\n", d, f.banksPerDifficulty[d]);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: worddb_check DB [--words words.txt] [--blocklist blocklist.txt]\n");
        return 2;
    }
    WordDatabaseCheck check;
    std::string error;
    if (!check.load(options.database, error)) {
        std::fprintf(stderr, "worddb_check: %s\n", error.c_str());
        return 1;
    }
    const auto f = check.figures();
    printFigures(f);

    // Each result is joined with &=, which evaluates its right side even when ok is already false.
    // With && the checks after the first failure would neither run nor print.
    bool ok = true;
    // The bank count is tested too, so an empty database cannot pass on its minimum and maximum
    // alone.
    ok &= report("6 to 25 bank words in every bank", f.bankCount > 0 && f.minWords >= 6 && f.maxWords <= 25);
    ok &= report("5 distinct letters at least", f.minDistinctLetters >= 5);
    ok &= report("a six- or seven-letter word in every bank", f.banksWithoutLongWord == 0);
    // Cross-multiplied to stay in whole numbers: with 7000 banks, 2800 pass because 280000 >=
    // 280000, and 2799 fail.
    ok &= report("40 % of banks with a seven-letter word at least",
                 f.sevenLetterBanks * 100 >= 40 * f.bankCount);
    // Both figures must equal the bank count: the first covers exactly one mark per bank, the
    // second the length of the marked words.
    ok &= report("one required word of 5 or 6 letters per bank",
                 f.banksWithOneRequired == f.bankCount && f.requiredOfFiveOrSix == f.bankCount);
    ok &= report("bank letters: 7 letters A-Z, spelling no word",
                 f.malformedLetters == 0 && f.lettersSpellingSeven == 0);
    ok &= report("every word row belongs to a bank", f.orphanWordRows == 0 && f.orphanBonusRows == 0);
    ok &= report("TimesUsed 0 everywhere", f.nonZeroTimesUsed == 0);
    ok &= report("one difficulty 1 to 10 per bank",
                 f.minDifficulty >= 1 && f.maxDifficulty <= 10 && f.banksWithMixedDifficulty == 0);
    // Passes only when the returned count reaches the full 6317, that is positions 0 to 6316.
    ok &= report("positions 0 to 6316 in table order",
                 check.positionsInOrder(VERSUS_POSITIONS, error) == VERSUS_POSITIONS);
    if (!options.words.empty()) {
        WordList dictionary;
        const bool loaded = dictionary.load(options.words, error);
        // The && skips the comparison when the dictionary did not load, and the check is then
        // reported as failed.
        ok &=
            report("word lists complete (brute force)", loaded && check.incompleteBanks(dictionary).empty());
        // A failed load prints 0 refused words here, but the check below still fails because it
        // tests loaded as well.
        const std::size_t refused = loaded ? check.refusedWords(dictionary) : 0;
        std::printf("dictionary words a bank spells but refuses %zu\n", refused);
        ok &= report("no dictionary word refused", loaded && refused == 0);
    }
    if (!options.blocklist.empty()) {
        std::set<std::string> blocked;
        const bool loaded = WordList::loadBlocklist(options.blocklist, blocked, error);
        ok &= report("no blocked word", loaded && check.blockedWords(blocked).empty());
        // Runs even after a failed load, when the set is still empty; the check below requires
        // loaded, so that count cannot pass it.
        const std::size_t spelling = check.banksSpellingBlockedWords(blocked).size();
        std::printf("banks that can spell a blocked word %zu\n", spelling);
        ok &= report("no bank can spell a blocked word", loaded && spelling == 0);
    }
    // Load failures above are only noted in error, and a later one can overwrite an earlier one,
    // so the text printed is the last message stored.
    if (!error.empty()) {
        std::fprintf(stderr, "worddb_check: %s\n", error.c_str());
    }
    // 0 means every check passed and 1 that a check or the database load failed; wrong arguments
    // have already returned 2.
    return ok ? 0 : 1;
}
