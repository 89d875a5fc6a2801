#include "engine/UserDefault.h"

#include "EngineInternal.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <set>

namespace engine {

namespace {

const char* const TYPE_BOOL = "bool";
const char* const TYPE_INT = "int";
const char* const TYPE_FLOAT = "float";
const char* const TYPE_STRING = "string";

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

std::string formatReal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

} // namespace

namespace detail {
UserDefault* liveUserDefault() {
    return instanceSlot().get();
}
} // namespace detail

struct UserDefault::Impl {
    struct Value {
        std::string type;
        std::string text;
    };
    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;

    ~Impl() { close(); }

    void close() {
        if (db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }

    bool exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            log("UserDefault: '%s' failed: %s", sql, error ? error : "unknown error");
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    // Opens, checks and loads the file; false when it is not a sound settings store.
    bool openAndLoad() {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            log("UserDefault: cannot open '%s': %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
            close();
            return false;
        }
        sqlite3_busy_timeout(db, 2000);
        if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") ||
            !exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT "
                  "NOT NULL)")) {
            close();
            return false;
        }
        sqlite3_stmt* check = nullptr;
        bool healthy = false;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            healthy = verdict && std::string(verdict) == "ok";
        }
        sqlite3_finalize(check);
        if (!healthy) {
            log("UserDefault: '%s' failed its integrity check", path.c_str());
            close();
            return false;
        }
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr) !=
            SQLITE_OK) {
            log("UserDefault: cannot read '%s': %s", path.c_str(), sqlite3_errmsg(db));
            close();
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            auto text = [&](int column) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
                return std::string(value ? value : "");
            };
            values[text(0)] = Value{text(1), text(2)};
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) {
            log("UserDefault: reading '%s' failed: %s", path.c_str(), sqlite3_errmsg(db));
            values.clear();
            close();
            return false;
        }
        return true;
    }

    void open() {
        path = FileUtils::getInstance().getWritablePath() + "settings.db";
        if (openAndLoad()) {
            return;
        }
        // Keep the damaged file for inspection and start over with an empty store.
        namespace fs = std::filesystem;
        std::error_code ec;
        if (fs::exists(path, ec)) {
            const std::string kept = path + ".corrupt";
            fs::rename(path, kept, ec);
            fs::remove(path + "-wal", ec);
            fs::remove(path + "-shm", ec);
            log("UserDefault: settings file was unreadable; kept as '%s', starting empty", kept.c_str());
        }
        if (!openAndLoad()) {
            log("UserDefault: settings will not be saved this run");
        }
    }

    const Value* find(const std::string& key, const char* type) const {
        auto it = values.find(key);
        if (it == values.end() || it->second.type != type) {
            return nullptr;
        }
        return &it->second;
    }

    void set(const std::string& key, const char* type, std::string text) {
        Value& value = values[key];
        if (value.type == type && value.text == text) {
            return;
        }
        value.type = type;
        value.text = std::move(text);
        dirty.insert(key);
    }

    void flush() {
        if (dirty.empty() || !db) {
            return;
        }
        if (!exec("BEGIN IMMEDIATE")) {
            return;
        }
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* erase = nullptr;
        bool ok =
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, ?, ?)", -1,
                               &upsert, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?", -1, &erase, nullptr) == SQLITE_OK;
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
            auto found = values.find(*it);
            sqlite3_stmt* statement = found == values.end() ? erase : upsert;
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, it->c_str(), -1, SQLITE_TRANSIENT);
            if (found != values.end()) {
                sqlite3_bind_text(statement, 2, found->second.type.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(statement, 3, found->second.text.c_str(), -1, SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(statement) == SQLITE_DONE;
        }
        if (!ok) {
            log("UserDefault: saving settings failed: %s", sqlite3_errmsg(db));
        }
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        if (ok && exec("COMMIT")) {
            dirty.clear();
        } else {
            exec("ROLLBACK");
        }
    }
};

UserDefault& UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault());
    }
    return *slot;
}

void UserDefault::destroyInstance() {
    instanceSlot().reset();
}

UserDefault::UserDefault() : mImpl(std::make_unique<Impl>()) {
    mImpl->open();
}

UserDefault::~UserDefault() {
    mImpl->flush();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const auto* value = mImpl->find(key, TYPE_BOOL);
    return value ? value->text == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const auto* value = mImpl->find(key, TYPE_INT);
    if (!value) {
        return defaultValue;
    }
    try {
        return std::stoi(value->text);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return float(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const auto* value = mImpl->find(key, TYPE_FLOAT);
    if (!value) {
        return defaultValue;
    }
    try {
        return std::stod(value->text);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const auto* value = mImpl->find(key, TYPE_STRING);
    return value ? value->text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    mImpl->set(key, TYPE_BOOL, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    mImpl->set(key, TYPE_INT, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    mImpl->set(key, TYPE_FLOAT, buffer);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    mImpl->set(key, TYPE_FLOAT, formatReal(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    mImpl->set(key, TYPE_STRING, value);
}

bool UserDefault::hasKey(const std::string& key) {
    return mImpl->values.count(key) != 0;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (mImpl->values.erase(key) != 0) {
        mImpl->dirty.insert(key);
    }
}

void UserDefault::flush() {
    mImpl->flush();
}

bool UserDefault::hasUnflushedChanges() const {
    return !mImpl->dirty.empty();
}

std::string UserDefault::toJson() {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (const auto& [key, value] : mImpl->values) {
        root[key] = {{"type", value.type}, {"value", value.text}};
    }
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string UserDefault::getFilePath() const {
    return mImpl->path;
}

} // namespace engine
