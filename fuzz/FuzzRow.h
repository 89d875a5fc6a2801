#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A database row made from fuzz bytes, shaped as SQLite hands it to a row callback: column
// names (mostly the real ones, so the parser's branches are reached) and values, some NULL.
// Layout: one byte per column choosing its name, then the values, each ended by a 0 byte; a
// value that is the single byte 0xFF stands for NULL.
class FuzzRow {
public:
    // Reads one row from data, advancing it; names gives the real column names.
    FuzzRow(const uint8_t*& data, const uint8_t* end, const std::vector<std::string>& names);

    int columns() const { return int(mNames.size()); }
    char** values() { return mValuePointers.data(); }
    char** names() { return mNamePointers.data(); }

private:
    std::vector<std::string> mNames;
    std::vector<std::string> mValues;
    std::vector<char*> mNamePointers;
    std::vector<char*> mValuePointers;
};
