#pragma once

#include "Bank.h"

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
};
