#pragma once

#include "protocol/Sha256.h"

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// The identity of a word database's letter banks: two databases with the same hash give both
// versus players the same bank, words, bonus words and required word at every position. Only the
// columns the game plays from are hashed, in row order; the usage counts, which change as the game
// is played, are not. The exact byte stream is documented in docs/PROTOCOL.md.
class BankContentHash {
public:
    BankContentHash();

    // Feed every LetterBank row in rowid order first, then every WordCombos row in rowid order,
    // then every BonusWords row in rowid order (a database without that table has none).
    void addBank(std::string_view bankLetters);
    void addWord(std::string_view bankLetters, std::string_view word, std::string_view requiredWord,
                 std::string_view difficulty);
    void addBonusWord(std::string_view bankLetters, std::string_view word);
    Sha256Digest finish() { return mHash.finish(); }

    // Reads the banks of the SQLite word database at path (read only). No value, and a message in
    // *error, when the file cannot be opened or lacks the tables.
    static std::optional<Sha256Digest> ofDatabase(const std::string& path, std::string* error = nullptr);
    // ofDatabase worked out once per path for the whole process (thread-safe); failures are retried.
    static std::optional<Sha256Digest> cachedOf(const std::string& path, std::string* error = nullptr);

private:
    void field(std::string_view text);

    Sha256 mHash;
};

} // namespace protocol
