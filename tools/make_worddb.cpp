// Builds the shipped word database from the committed word list.
// Usage: make_worddb WORDS.txt OUT.db [--banks N] [--blocklist blocklist.txt]
#include "BankBuilder.h"
#include "WordDatabaseWriter.h"
#include "WordList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr std::size_t DEFAULT_BANKS = 7000;

bool parseCount(const char* text, std::size_t& count) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // Requires at least one digit, nothing after the number and a value above zero, so "12x" and
    // "0" are refused. The count is untouched on failure.
    if (end == text || *end != '\0' || value == 0) {
        return false;
    }
    count = static_cast<std::size_t>(value);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: make_worddb WORDS.txt OUT.db [--banks N] [--blocklist blocklist.txt]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Program name, two paths and flag/value pairs always make an odd argc, so an even one means a
    // flag without its value.
    if (argc < 3 || argc % 2 == 0) {
        return usage();
    }
    std::size_t count = DEFAULT_BANKS;
    std::string blocklistPath;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--banks" && parseCount(argv[i + 1], count)) {
            continue;
        }
        // A "--banks" with a bad count also lands here and ends in the usage text.
        if (flag != "--blocklist") {
            return usage();
        }
        blocklistPath = argv[i + 1];
    }
    WordList list;
    std::set<std::string> blocklist;
    std::string error;
    if (!list.load(argv[1], error) ||
        (!blocklistPath.empty() && !WordList::loadBlocklist(blocklistPath, blocklist, error))) {
        std::fprintf(stderr, "make_worddb: %s\n", error.c_str());
        return 1;
    }
    const BankBuilder builder(list, blocklist);
    auto banks = builder.rankedBanks();
    const std::size_t qualifying = banks.size();
    // Keeps the front of the ranked list. The minimum stops resize() from adding empty banks when
    // fewer qualify than were asked for.
    banks.resize(std::min(count, banks.size()));
    // Done after the cut, so only banks that will be written take part in the ranking.
    BankBuilder::rankDifficulty(banks);
    // Nothing that breaks a rule of the game is written, however the word list changed.
    const auto problems = BankBuilder::problemsOfShipment(banks);
    // Prints at most 20 problems; the line after the loop gives the full count.
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i) {
        std::fprintf(stderr, "make_worddb: %s\n", problems[i].c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "make_worddb: %zu problems, nothing written\n", problems.size());
        return 1;
    }
    const auto withSeven = static_cast<std::size_t>(
        std::count_if(banks.begin(), banks.end(), [](const Bank& b) { return b.hasSevenLetterWord; }));
    // Reached only with no problems found, so a refused shipment leaves an existing output file
    // untouched.
    if (!WordDatabaseWriter().write(banks, argv[2], error)) {
        std::fprintf(stderr, "make_worddb: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "make_worddb: %zu words, %zu qualifying banks, %zu written to %s (%zu with a seven-letter word)\n",
        list.words().size(), qualifying, banks.size(), argv[2], withSeven);
    return 0;
}
