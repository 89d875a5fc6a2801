/*
 * Keeps one counter per letter, so spelling tests and sorting are a single pass over 26 counters,
 * whatever the letters' order or case.
 */
#include "LetterCounts.h"

LetterCounts::LetterCounts(const std::string& letters) {
    for (char c : letters) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower < 'a' || lower > 'z') {
            // The remaining letters are still counted: "ab-c" has total 3 and sorts to "abc", but
            // canSpell refuses it on either side.
            mValid = false;
            continue;
        }
        ++mCounts[static_cast<std::size_t>(lower - 'a')];
        ++mTotal;
    }
}

bool LetterCounts::canSpell(const LetterCounts& other) const {
    if (!mValid || !other.mValid) {
        return false;
    }
    for (std::size_t i = 0; i < mCounts.size(); ++i) {
        if (other.mCounts[i] > mCounts[i]) {
            return false;
        }
    }
    return true;
}

std::string LetterCounts::sortedLetters() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(mTotal));
    for (std::size_t i = 0; i < mCounts.size(); ++i) {
        out.append(mCounts[i], static_cast<char>('a' + i));
    }
    return out;
}
