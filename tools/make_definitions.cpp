// Builds the offline definitions shipped beside the word database: for every word of every bank
// (bank words and bonus words), the first senses WordNet gives (part of speech, the base form the
// sense belongs to, the gloss without its examples). Inflected words ("cats") find their base
// form through WordNet's morphology. Words WordNet does not know get no rows. The output is the
// same bytes for the same inputs: words in order, one transaction, no timestamps.
// Usage: make_definitions WORDDB OUT.db
#include <wn.h>

#include "sql/Connection.h"
#include "sql/Transaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int SENSES_PER_PART = 2;
constexpr int SENSES_PER_WORD = 4;

struct Sense {
    std::string partOfSpeech;
    std::string baseForm;
    std::string gloss;
};

const std::pair<int, const char*> PARTS[] = {
    {NOUN, "noun"}, {VERB, "verb"}, {ADJ, "adjective"}, {ADV, "adverb"}};

// The definition part of a gloss: up to the first example ("...; \"an example\"").
std::string definitionOf(const char* gloss) {
    std::string text = gloss ? gloss : "";
    if (!text.empty() && text.front() == '(') {
        text.erase(0, 1);
        const size_t close = text.rfind(')');
        if (close != std::string::npos)
            text.erase(close);
    }
    // An example starts with a quote after a ';' or ':' ("strong and sharp;\"the pungent taste\"").
    for (size_t quote = text.find('"'); quote != std::string::npos; quote = text.find('"', quote + 1)) {
        const size_t before = text.find_last_not_of(' ', quote == 0 ? 0 : quote - 1);
        if (quote > 0 && before != std::string::npos && (text[before] == ';' || text[before] == ':')) {
            text.erase(before);
            break;
        }
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == ';' || text.back() == ':'))
        text.pop_back();
    return text;
}

// The word itself when WordNet lists it for the part of speech, then its base forms.
std::vector<std::string> formsOf(const std::string& word, int part) {
    std::vector<std::string> forms;
    std::vector<char> buffer(word.begin(), word.end());
    buffer.push_back('\0');
    if (IndexPtr index = index_lookup(buffer.data(), part)) {
        forms.push_back(word);
        free_index(index);
    }
    for (char* base = morphstr(buffer.data(), part); base; base = morphstr(nullptr, part)) {
        const std::string form = base;
        if (std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(form);
    }
    return forms;
}

std::vector<Sense> sensesOf(const std::string& word) {
    std::vector<Sense> senses;
    for (const auto& [part, name] : PARTS) {
        for (const std::string& form : formsOf(word, part)) {
            std::vector<char> buffer(form.begin(), form.end());
            buffer.push_back('\0');
            SynsetPtr found = findtheinfo_ds(buffer.data(), part, SYNS, ALLSENSES);
            int taken = 0;
            for (SynsetPtr synset = found; synset && taken < SENSES_PER_PART; synset = synset->nextss) {
                const std::string gloss = definitionOf(synset->defn);
                if (!gloss.empty()) {
                    senses.push_back({name, form, gloss});
                    ++taken;
                }
            }
            if (found)
                free_syns(found);
            if (taken > 0)
                break; // one form per part of speech
        }
    }
    if (senses.size() > SENSES_PER_WORD)
        senses.resize(SENSES_PER_WORD);
    return senses;
}

bool exec(sql::Connection& db, const char* sql) {
    if (db.exec(sql) != SQLITE_OK) {
        std::fprintf(stderr, "make_definitions: %s: %s\n", sql, db.errorMessage().c_str());
        return false;
    }
    return true;
}

bool readWords(const char* path, std::set<std::string>& words) {
    sql::Connection db;
    db.open(path, SQLITE_OPEN_READONLY);
    // Bank words and bonus words alike: both are shown as played words.
    sql::Statement select =
        db.prepare("SELECT lower(Word) FROM WordCombos UNION SELECT lower(Word) FROM BonusWords");
    int result = SQLITE_ROW;
    while ((result = select.step()) == SQLITE_ROW)
        words.insert(select.columnText(0));
    if (result != SQLITE_DONE) {
        std::fprintf(stderr, "make_definitions: cannot read the words of %s: %s\n", path,
                     db.errorMessage().c_str());
        return false;
    }
    return !words.empty();
}

bool writeDefinitions(const char* path, const std::set<std::string>& words, size_t& defined) {
    std::remove(path);
    sql::Connection db;
    if (db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
        std::fprintf(stderr, "make_definitions: cannot create %s\n", path);
        return false;
    }
    bool written = exec(db, "PRAGMA journal_mode=OFF") && exec(db, "PRAGMA page_size=4096") &&
                   exec(db, "CREATE TABLE Senses (Word TEXT NOT NULL, Ordinal INTEGER NOT NULL, "
                            "PartOfSpeech TEXT NOT NULL, BaseForm TEXT NOT NULL, Gloss TEXT NOT NULL, "
                            "PRIMARY KEY (Word, Ordinal)) WITHOUT ROWID");
    {
        sql::Transaction all(db);
        sql::Statement insert = db.prepare("INSERT INTO Senses VALUES (?1, ?2, ?3, ?4, ?5)");
        written = written && all.isActive() && insert.isValid();
        defined = 0;
        for (auto word = words.begin(); written && word != words.end(); ++word) {
            const std::vector<Sense> senses = sensesOf(*word);
            defined += senses.empty() ? 0 : 1;
            for (size_t i = 0; written && i < senses.size(); ++i) {
                insert.reset();
                insert.bindAll({*word, static_cast<int64_t>(i), senses[i].partOfSpeech, senses[i].baseForm,
                                senses[i].gloss});
                written = insert.step() == SQLITE_DONE;
            }
        }
        written = written && all.commit() == SQLITE_OK;
    }
    written = written && exec(db, "VACUUM");
    db.close();
    if (!written)
        std::remove(path);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_definitions WORDDB OUT.db\n");
        return 2;
    }
    if (wninit() != 0) {
        std::fprintf(stderr,
                     "make_definitions: WordNet's data files are missing (Debian package wordnet-base)\n");
        return 1;
    }
    std::set<std::string> words;
    size_t defined = 0;
    if (!readWords(argv[1], words) || !writeDefinitions(argv[2], words, defined))
        return 1;
    std::printf("definitions: %zu of %zu words (%.1f %%)\n", defined, words.size(),
                100.0 * static_cast<double>(defined) / static_cast<double>(words.size()));
    return 0;
}
