#include "store/WordDefinitions.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

std::vector<WordDefinitions::Sense> WordDefinitions::lookUp(const std::string& word) {
    std::vector<Sense> senses;
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(FILE_NAME);
    if (path.empty()) {
        engine::log("WordDefinitions: %s is not among the resources", FILE_NAME);
        return senses;
    }
    std::string key = word;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    const bool ready =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(
            db, "SELECT PartOfSpeech, BaseForm, Gloss FROM Senses WHERE Word = ?1 ORDER BY Ordinal", -1,
            &select, nullptr) == SQLITE_OK;
    if (ready) {
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        auto text = [select](int column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            return std::string(value ? value : "");
        };
        while (sqlite3_step(select) == SQLITE_ROW)
            senses.push_back({text(0), text(1), text(2)});
    } else {
        engine::log("WordDefinitions: cannot read %s: %s", path.c_str(),
                    db ? sqlite3_errmsg(db) : "no memory");
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return senses;
}
