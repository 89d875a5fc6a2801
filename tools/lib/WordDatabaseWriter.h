#pragma once

#include "Bank.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes the word database the game ships. The file is a pure function of the banks: fixed
// page size, rows in the given order, no time stamps, compacted by VACUUM at the end.
class WordDatabaseWriter {
public:
    static constexpr int PAGE_SIZE = 4096;

    // Writes to path + ".tmp" first and renames it into place, so a failed or interrupted
    // build never leaves a half-written database under the real name.
    bool write(const std::vector<Bank>& banks, const std::string& path, std::string& error) const;

    // A 31-bit hash of what the game plays from (letters, words, required marks, difficulty),
    // never 0, stored as the file's user_version: the game replaces a copy made from an older
    // file when the stamps differ.
    static std::int32_t contentStamp(const std::vector<Bank>& banks);
};
