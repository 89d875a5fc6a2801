// Builds the shipped word database from the committed word list.
// Usage: make_worddb WORDS.txt OUT.db [--banks N]
#include "BankBuilder.h"
#include "WordDatabaseWriter.h"
#include "WordList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t DEFAULT_BANKS = 12000;
// Versus play addresses banks by position 0 to 6316; a smaller database would break it.
constexpr std::size_t MIN_BANKS = 6317;

bool parseCount(const char* text, std::size_t& count) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || value == 0) {
        return false;
    }
    count = static_cast<std::size_t>(value);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: make_worddb WORDS.txt OUT.db [--banks N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        return usage();
    }
    std::size_t count = DEFAULT_BANKS;
    if (argc == 5 && (std::string(argv[3]) != "--banks" || !parseCount(argv[4], count))) {
        return usage();
    }
    WordList list;
    std::string error;
    if (!list.load(argv[1], error)) {
        std::fprintf(stderr, "make_worddb: %s\n", error.c_str());
        return 1;
    }
    const auto ranked = BankBuilder(list).rankedBanks();
    const auto withSeven = static_cast<std::size_t>(
        std::count_if(ranked.begin(), ranked.end(), [](const Bank& b) { return b.hasSevenLetterWord; }));
    const std::vector<Bank> banks(ranked.begin(),
                                  ranked.begin() + static_cast<long>(std::min(count, ranked.size())));
    if (banks.size() < MIN_BANKS) {
        std::fprintf(stderr, "make_worddb: only %zu banks, at least %zu needed\n", banks.size(), MIN_BANKS);
        return 1;
    }
    if (!WordDatabaseWriter().write(banks, argv[2], error)) {
        std::fprintf(stderr, "make_worddb: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "make_worddb: %zu words, %zu qualifying banks (%zu with a seven-letter word), %zu written to %s\n",
        list.words().size(), ranked.size(), withSeven, banks.size(), argv[2]);
    return 0;
}
