#pragma once

#include <cstdint>
#include <string>

// Brings the run-time copy of the word database up to the shipped file of this version. The copy
// is made once, on first launch; a later version ships other banks (and tables the game now
// reads), so a copy made from an older file is replaced by the shipped one, keeping the usage
// counts of the banks both files hold. Files are told apart by the stamp the builder writes as
// their user_version (0 in a file from before stamps).
class WordDatabaseRefresh {
public:
    // The stamp of the database file at path; 0 when it has none or cannot be read.
    static int32_t stampOf(const std::string& path);
    // Whether the copy was made from another shipped file than this one. A shipped file without a
    // stamp never replaces anything.
    static bool isOutdated(const std::string& copy, const std::string& shipped);
    // Puts the shipped file in the copy's place, carrying over each TimesUsed above 0 to the bank
    // of the same letters (in any order). False, with the copy left as it was, when that cannot be
    // done now (the copy unreadable or in use, the folder not writable, a full disk).
    static bool replaceKeepingCounts(const std::string& copy, const std::string& shipped);
    // replaceKeepingCounts when isOutdated; logs what it did.
    static void refreshIfOutdated(const std::string& copy, const std::string& shipped);
};
