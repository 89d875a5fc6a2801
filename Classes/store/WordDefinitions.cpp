/*
 * Looks a word up in the shipped definitions file and returns its senses in their stored order.
 * The file is opened anew for each call, so no state is kept between lookups.
 */
#include "store/WordDefinitions.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "sql/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

WordDefinitions::Entry WordDefinitions::find(const std::string& word) {
    Entry entry;
    std::vector<Sense>& senses = entry.senses;
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(FILE_NAME);
    if (path.empty()) {
        engine::log("WordDefinitions: %s is not among the resources", FILE_NAME);
        entry.readable = false;
        return entry;
    }
    std::string key = word;
    // The search is made in lower case, so "Cats" looks for "cats".
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    sql::Connection db;
    db.open(path, SQLITE_OPEN_READONLY);
    sql::Statement select =
        db.prepare("SELECT PartOfSpeech, BaseForm, Gloss FROM Senses WHERE Word = ?1 ORDER BY Ordinal");
    select.bind(1, key);
    int result = SQLITE_ROW;
    while ((result = select.step()) == SQLITE_ROW) {
        senses.push_back({select.columnText(0), select.columnText(1), select.columnText(2)});
    }
    // A word without an entry also ends in SQLITE_DONE, with no senses and readable still true;
    // that is how a caller tells an unknown word from a damaged file.
    if (result != SQLITE_DONE) {
        engine::log("WordDefinitions: cannot read %s: %s", path.c_str(), db.errorMessage().c_str());
        // What was read before the fault may be a part of the entry: none of it is shown.
        senses.clear();
        entry.readable = false;
    }
    return entry;
}
