#include "engine/UserDefault.h"

#include "EngineInternal.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include "sql/Connection.h"
#include "sql/Transaction.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

namespace {

// How long a read or a save may wait for another process holding the file. The launch may wait
// a little; a save at the end of a frame must not stall the frame, so it gives up quickly and the
// values are saved on a later try.
constexpr int OPEN_BUSY_MS = 250;
constexpr int FLUSH_BUSY_MS = 3;
constexpr int LAST_FLUSH_BUSY_MS = 1000;
constexpr auto RETRY_INTERVAL = std::chrono::milliseconds(100);

} // namespace

struct UserDefault::Impl {
    struct Value {
        std::string type;
        std::string text;
    };
    // Why the file could not be used: damage sets it aside; anything else (a full disk, a lock,
    // a permission) leaves it where it is and the values live in memory until it can be used.
    enum class Failure { NONE, DAMAGED, UNAVAILABLE };

    sql::Connection db;
    std::string path;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;
    bool loaded = false;
    bool failing = false; // a save or a read failed and was logged; the next success is logged too
    std::chrono::steady_clock::time_point retryAt{};

    ~Impl() { close(); }

    void close() { db.close(); }

    static Failure failureOf(int code) {
        const int primary = code & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Failure::DAMAGED
                                                                     : Failure::UNAVAILABLE;
    }

    int exec(const char* sql) {
        const int result = db.exec(sql);
        if (result != SQLITE_OK && !failing) {
            log("UserDefault: '%s' failed: %s", sql, db.errorMessage().c_str());
        }
        return result;
    }

    // The file's verdict on itself: NONE when it passes its check.
    Failure checkIntegrity() {
        sql::Statement check = db.prepare("PRAGMA quick_check");
        const int result = check.step();
        const Failure failure = result != SQLITE_ROW          ? failureOf(result)
                                : check.columnText(0) == "ok" ? Failure::NONE
                                                              : Failure::DAMAGED;
        if (failure == Failure::DAMAGED) {
            log("UserDefault: '%s' failed its integrity check", path.c_str());
        }
        return failure;
    }

    Failure readAll(std::map<std::string, Value>& into) {
        sql::Statement select = db.prepare("SELECT key, type, value FROM settings");
        int rc = SQLITE_ROW;
        while ((rc = select.step()) == SQLITE_ROW) {
            into[select.columnText(0)] = Value{select.columnText(1), select.columnText(2)};
        }
        if (rc != SQLITE_DONE) {
            log("UserDefault: reading '%s' failed: %s", path.c_str(), db.errorMessage().c_str());
            return failureOf(rc);
        }
        return Failure::NONE;
    }

    // Opens, checks and reads the file into `into`; on failure the connection is closed.
    Failure openAndRead(std::map<std::string, Value>& into, int busyMs) {
        if (db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
            if (!failing) {
                log("UserDefault: cannot open '%s': %s", path.c_str(), db.errorMessage().c_str());
            }
            return Failure::UNAVAILABLE;
        }
        db.setBusyTimeout(busyMs);
        int result = exec("PRAGMA journal_mode=WAL");
        result = result == SQLITE_OK ? exec("PRAGMA synchronous=FULL") : result;
        result = result == SQLITE_OK
                     ? exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT "
                            "NOT NULL, value TEXT NOT NULL)")
                     : result;
        Failure failure = result == SQLITE_OK ? checkIntegrity() : failureOf(result);
        if (failure == Failure::NONE) {
            failure = readAll(into);
        }
        if (failure != Failure::NONE) {
            close();
        }
        return failure;
    }

    void open() {
        path = FileUtils::getInstance().getWritablePath() + "settings.db";
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec) {
            log("UserDefault: '%s' is empty (0 bytes); starting with default settings", path.c_str());
        }
        Failure failure = openAndRead(values, OPEN_BUSY_MS);
        if (failure == Failure::DAMAGED && FileUtils::getInstance().setAside(path)) {
            log("UserDefault: settings file was unreadable; kept as '%s.corrupt', starting empty",
                path.c_str());
            values.clear();
            failure = openAndRead(values, OPEN_BUSY_MS);
        }
        if (failure == Failure::NONE) {
            loaded = true;
            return;
        }
        values.clear();
        readWithoutWriting(values);
        failing = true;
        retryAt = std::chrono::steady_clock::now() + RETRY_INTERVAL;
        log("UserDefault: '%s' cannot be used now; settings are kept in memory and saved once it can be",
            path.c_str());
    }

    // In a folder that cannot be written the write-ahead log cannot make its index file, so a
    // writable connection reads nothing: the file is read as it is, read-only, so the player's
    // values are there while nothing can be saved.
    void readWithoutWriting(std::map<std::string, Value>& into) {
        const std::string folder = path.substr(0, path.find_last_of('/') + 1);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) || FileUtils::getInstance().canWriteTo(folder)) {
            return;
        }
        sql::Connection reader;
        if (reader.openImmutable(path) != SQLITE_OK) {
            return;
        }
        sql::Statement select = reader.prepare("SELECT key, type, value FROM settings");
        while (select.step() == SQLITE_ROW) {
            into[select.columnText(0)] = Value{select.columnText(1), select.columnText(2)};
        }
        log("UserDefault: '%s' is in a folder that cannot be written; %zu settings read, none will be saved",
            path.c_str(), into.size());
    }

    // A store that could not be read at launch is read as soon as it can be. Its saved values win
    // over the ones this run set without them: they are the player's, this run's were defaults.
    bool reconnect(int busyMs) {
        std::map<std::string, Value> saved;
        if (openAndRead(saved, busyMs) != Failure::NONE) {
            return false;
        }
        for (auto& [key, value] : saved) {
            values[key] = value;
            dirty.erase(key);
        }
        loaded = true;
        log("UserDefault: '%s' can be used again; %zu saved settings read", path.c_str(), saved.size());
        return true;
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

    bool writeDirty() {
        sql::Statement upsert =
            db.prepare("INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, ?, ?)");
        sql::Statement erase = db.prepare("DELETE FROM settings WHERE key = ?");
        bool ok = upsert.isValid() && erase.isValid();
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
            auto found = values.find(*it);
            sql::Statement& statement = found == values.end() ? erase : upsert;
            statement.reset();
            if (found == values.end()) {
                statement.bindAll({*it});
            } else {
                statement.bindAll({*it, found->second.type, found->second.text});
            }
            ok = statement.step() == SQLITE_DONE;
        }
        if (!ok && !failing) {
            log("UserDefault: saving settings failed: %s", db.errorMessage().c_str());
        }
        return ok;
    }

    // busyMs bounds the wait for another process's lock; a failed save keeps the values changed and
    // is tried again after RETRY_INTERVAL, so a stuck file never stalls frames.
    void flush(int busyMs, bool ignoreRetryTime) {
        const auto now = std::chrono::steady_clock::now();
        if ((dirty.empty() && loaded) || (!ignoreRetryTime && now < retryAt)) {
            return;
        }
        bool saved = db.isOpen() || reconnect(busyMs);
        if (saved && !dirty.empty()) {
            db.setBusyTimeout(busyMs);
            sql::Transaction save(db, sql::Transaction::Mode::IMMEDIATE);
            if (!save.isActive() && !failing) {
                log("UserDefault: 'BEGIN IMMEDIATE' failed: %s", db.errorMessage().c_str());
            }
            // Rolled back unless every changed key is written and committed.
            saved = save.isActive() && writeDirty() && save.commit() == SQLITE_OK;
        }
        if (!saved) {
            if (!failing) {
                log("UserDefault: settings not saved yet; trying again shortly");
            }
            failing = true;
            retryAt = now + RETRY_INTERVAL;
            return;
        }
        dirty.clear();
        if (failing) {
            log("UserDefault: settings saved again");
        }
        failing = false;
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
    mImpl->flush(LAST_FLUSH_BUSY_MS, true);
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
    // Parsed without exceptions: a page's build cannot catch them, and a damaged value is only
    // a default.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(value->text.c_str(), &end, 10);
    if (end == value->text.c_str() || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return defaultValue;
    }
    return int(number);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return float(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const auto* value = mImpl->find(key, TYPE_FLOAT);
    if (!value) {
        return defaultValue;
    }
    errno = 0;
    char* end = nullptr;
    const double number = std::strtod(value->text.c_str(), &end);
    if (end == value->text.c_str() || errno == ERANGE) {
        return defaultValue;
    }
    return number;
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
    mImpl->flush(FLUSH_BUSY_MS, false);
}

bool UserDefault::hasUnflushedChanges() const {
    return !mImpl->dirty.empty() || !mImpl->loaded;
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
