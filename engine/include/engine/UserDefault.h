#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

// Typed key-value settings, persisted in the writable area ("settings.db", SQLite). Every set
// is applied in memory at once; flush() makes all of them durable in one transaction (the
// Director also flushes after each frame that changed something), so a process killed at any
// moment leaves the last flushed values. A value of the wrong type reads as the default.
// A corrupted file is logged, kept beside as "settings.db.corrupt", and replaced by an empty store.
class UserDefault {
public:
    static UserDefault& getInstance();
    // Drops the instance (tests, or after the writable path changed); unflushed values are flushed.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    void flush();
    bool hasUnflushedChanges() const;
    // Every key with its value as text and its type name, for the automation "settings" command.
    std::string toJson();
    std::string getFilePath() const;

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault();
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace engine
