#pragma once

#include <istream>
#include <set>
#include <string>
#include <vector>

// One entry of the acceptance dictionary: the word and the smallest SCOWL size it appears at.
// Words up to COMMON_SIZE are the common ones banks are made of; larger sizes are bonus words.
struct DictionaryWord {
    std::string text;
    int size = 0;
};

// The committed word list ("word<TAB>size" lines, sorted, a-z, three to seven letters).
// Parsing is strict: the database must be reproducible from exactly this file, so a line
// that does not follow the form is an error rather than something to skip.
class WordList {
public:
    static constexpr std::size_t MIN_LETTERS = 3;
    static constexpr std::size_t MAX_LETTERS = 7;

    // Returns false and describes the first bad line in error; the list is then empty.
    bool parse(std::istream& in, std::string& error);
    bool load(const std::string& path, std::string& error);

    const std::vector<DictionaryWord>& words() const { return mWords; }
    bool empty() const { return mWords.empty(); }

    static constexpr int COMMON_SIZE = 35;

    static bool isKnownSize(int size) {
        return size == 10 || size == 20 || size == 35 || size == 40 || size == 50 || size == 55 || size == 60;
    }
    static bool isCommon(int size) { return size <= COMMON_SIZE; }
    // Reads blocklist.txt: one lower-case word a line, "#" comments and blank lines skipped.
    static bool loadBlocklist(const std::string& path, std::set<std::string>& words, std::string& error);

private:
    bool parseLine(const std::string& line, DictionaryWord& entry, std::string& why) const;

    std::vector<DictionaryWord> mWords;
};
