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

    // Empty when the word has no entry or the file cannot be read (logged).
    static std::vector<Sense> lookUp(const std::string& word);
};
