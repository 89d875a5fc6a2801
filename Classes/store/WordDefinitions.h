#pragma once

#include <string>
#include <vector>

// The offline definitions shipped with the game ("definitions.db", made from WordNet at build
// time): the first senses of a word, each with its part of speech and the base form it is of.
class WordDefinitions {
public:
    static constexpr const char* FILE_NAME = "definitions.db";

    struct Sense {
        std::string partOfSpeech; // "noun", "verb", "adjective", "adverb"
        std::string baseForm;     // "cat" for "cats"
        std::string gloss;
    };

    struct Entry {
        std::vector<Sense> senses; // empty: no entry, or the file could not be read
        bool readable = true;      // false: the file is missing or damaged (logged)
    };

    static Entry find(const std::string& word);
    // The senses alone.
    static std::vector<Sense> lookUp(const std::string& word) { return find(word).senses; }
};
