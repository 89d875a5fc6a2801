#pragma once

#include <array>
#include <cstdint>
#include <string>

// A multiset of the letters a-z (either case), the shape of a letter bank.
class LetterCounts {
public:
    LetterCounts() = default;
    // Letters outside a-z/A-Z make the counts invalid (isValid() false).
    explicit LetterCounts(const std::string& letters);

    bool isValid() const { return mValid; }
    int total() const { return mTotal; }
    int count(char lower) const { return mCounts[static_cast<std::size_t>(lower - 'a')]; }

    // True when every letter of other is available here as often as other needs it.
    bool canSpell(const LetterCounts& other) const;
    // The letters in alphabetical order, lower case: the canonical key of the multiset.
    std::string sortedLetters() const;

    bool operator==(const LetterCounts&) const = default;

private:
    std::array<std::uint8_t, 26> mCounts{};
    int mTotal = 0;
    bool mValid = true;
};
