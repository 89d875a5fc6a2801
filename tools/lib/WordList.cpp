/*
 * Reads the sorted dictionary and the blocklist from text files. Loading opens the file and hands
 * the stream to the parser, which checks each line against the form and against the last word
 * accepted. The first bad line empties the list and stops the parse, whereas the blocklist reader
 * takes lines without validating them.
 */
#include "WordList.h"

#include <fstream>

namespace {

bool isPlainWord(const std::string& text) {
    if (text.size() < WordList::MIN_LETTERS || text.size() > WordList::MAX_LETTERS) {
        return false;
    }
    for (char c : text) {
        if (c < 'a' || c > 'z') {
            return false;
        }
    }
    return true;
}

bool parseSize(const std::string& text, int& size) {
    // Two characters at most keeps the sum far from overflow and refuses padded forms such as
    // "035".
    if (text.empty() || text.size() > 2) {
        return false;
    }
    size = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        size = size * 10 + (c - '0');
    }
    return WordList::isKnownSize(size);
}

} // namespace

bool WordList::parseLine(const std::string& line, DictionaryWord& entry, std::string& why) const {
    const auto tab = line.find('\t');
    if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) {
        why = "expected one tab between word and size";
        return false;
    }
    entry.text = line.substr(0, tab);
    if (!isPlainWord(entry.text)) {
        why = "word must be 3 to 7 letters a-z";
        return false;
    }
    if (!parseSize(line.substr(tab + 1), entry.size)) {
        why = "size must be 10, 20, 35, 40, 50, 55 or 60";
        return false;
    }
    // Compares with the previous accepted line, so parse() must append each entry before checking
    // the next. After "cat", both "car" and a second "cat" are refused.
    if (!mWords.empty() && mWords.back().text >= entry.text) {
        why = "words must be sorted and unique";
        return false;
    }
    return true;
}

bool WordList::parse(std::istream& in, std::string& error) {
    mWords.clear();
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        DictionaryWord entry;
        std::string why;
        if (!parseLine(line, entry, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            mWords.clear();
            return false;
        }
        mWords.push_back(std::move(entry));
    }
    if (mWords.empty()) {
        error = "the word list is empty";
        return false;
    }
    return true;
}

bool WordList::load(const std::string& path, std::string& error) {
    // Binary mode keeps a carriage return in the line: "35\r" is three characters long and fails
    // as a size.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        mWords.clear();
        return false;
    }
    if (!parse(in, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Adds to the set without clearing it. Words are inserted as written, with no change of case, and
// a trailing carriage return is dropped.
bool WordList::loadBlocklist(const std::string& path, std::set<std::string>& words, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() != '#') {
            words.insert(line);
        }
    }
    return true;
}
