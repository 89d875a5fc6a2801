/*
 * Cuts one row out of the fuzz bytes: a count byte, a name byte per column, then the values. When
 * the bytes run out, the remaining values are empty.
 */
#include "FuzzRow.h"

#include <algorithm>

namespace {

constexpr uint8_t NULL_VALUE = 0xFF;
constexpr size_t MAX_COLUMNS = 40;

} // namespace

FuzzRow::FuzzRow(const uint8_t*& data, const uint8_t* end, const std::vector<std::string>& names) {
    const size_t count = data < end ? std::min<size_t>(*data++ % (MAX_COLUMNS + 1), MAX_COLUMNS) : 0;
    std::vector<bool> isNull;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t choice = data < end ? *data++ : 0;
        mNames.push_back(choice < names.size() ? names[choice] : "column" + std::to_string(choice));
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* stop = std::find(data, end, uint8_t(0));
        std::string value(data, stop);
        data = stop < end ? stop + 1 : end;
        isNull.push_back(value.size() == 1 && uint8_t(value[0]) == NULL_VALUE);
        mValues.push_back(std::move(value));
    }
    // Pointers are taken only once both vectors are full, since growth could move the strings and
    // leave earlier pointers dangling.
    for (size_t i = 0; i < count; ++i) {
        mNamePointers.push_back(mNames[i].data());
        mValuePointers.push_back(isNull[i] ? nullptr : mValues[i].data());
    }
}
