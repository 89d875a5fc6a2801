#include "BankBuilder.h"
#include "LetterCounts.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// A small dictionary around the letters of "hornets"/"thrones" (eighteen words in all), plus
// "quartz", whose own banks never reach five words.
constexpr const char* FIXTURE = "her\t10\n"
                                "honest\t20\n"
                                "hornet\t35\n"
                                "hornets\t20\n"
                                "horse\t10\n"
                                "hot\t10\n"
                                "net\t10\n"
                                "north\t10\n"
                                "notes\t20\n"
                                "one\t10\n"
                                "onset\t35\n"
                                "other\t10\n"
                                "quartz\t35\n"
                                "shore\t20\n"
                                "short\t10\n"
                                "stone\t10\n"
                                "ten\t10\n"
                                "thrones\t35\n"
                                "tones\t20\n";

class BankBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        std::istringstream in(FIXTURE);
        std::string error;
        ASSERT_TRUE(list.parse(in, error)) << error;
    }

    std::vector<std::string> bruteForce(const std::string& key) const {
        const LetterCounts bank(key);
        std::vector<std::string> found;
        for (const auto& w : list.words()) {
            if (bank.canSpell(LetterCounts(w.text))) {
                found.push_back(w.text);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Every seven-letter multiset of a seven-letter word or a six-letter word plus a letter,
    // kept when it has 5 to 18 words with one of five or six letters.
    std::set<std::string> expectedKeys() const {
        std::set<std::string> keys;
        auto consider = [&](const std::string& key) {
            const auto words = bruteForce(key);
            const bool fiveOrSix = std::any_of(words.begin(), words.end(), [](const std::string& w) {
                return w.size() == 5 || w.size() == 6;
            });
            if (words.size() >= 5 && words.size() <= 18 && fiveOrSix) {
                keys.insert(key);
            }
        };
        for (const auto& w : list.words()) {
            if (w.text.size() == 7) {
                consider(LetterCounts(w.text).sortedLetters());
            }
            for (char extra = 'a'; w.text.size() == 6 && extra <= 'z'; ++extra) {
                consider(LetterCounts(w.text + extra).sortedLetters());
            }
        }
        return keys;
    }

    WordList list;
};

TEST_F(BankBuilderTest, EveryBankIsCompleteAndQualifies) {
    const auto banks = BankBuilder(list).rankedBanks();
    std::set<std::string> keys;
    for (const auto& bank : banks) {
        keys.insert(bank.key);
        std::vector<std::string> words;
        for (const auto& w : bank.words) {
            words.push_back(w.text);
        }
        EXPECT_TRUE(
            std::is_sorted(bank.words.begin(), bank.words.end(), [](const BankWord& a, const BankWord& b) {
                return a.text.size() < b.text.size();
            }));
        std::sort(words.begin(), words.end());
        EXPECT_EQ(words, bruteForce(bank.key)) << bank.key;
        EXPECT_GE(bank.words.size(), BankBuilder::MIN_WORDS);
        EXPECT_LE(bank.words.size(), BankBuilder::MAX_WORDS);
        const auto& required = bank.words.at(bank.requiredIndex).text;
        EXPECT_TRUE(required.size() == 5 || required.size() == 6) << required;
        EXPECT_EQ(LetterCounts(bank.letters).sortedLetters(), bank.key);
    }
    EXPECT_EQ(keys.size(), banks.size());
    EXPECT_EQ(keys, expectedKeys());
    EXPECT_TRUE(std::none_of(keys.begin(), keys.end(), [](const std::string& k) {
        return k.find('q') != std::string::npos && k.find('z') != std::string::npos;
    }));
}

TEST_F(BankBuilderTest, NoBankCanSpellABlockedWord) {
    // "snort" is no word of the fixture; "hr" is too short to be a word, "northest" too long.
    const std::set<std::string> blocklist = {"snort", "hr", "northest"};
    const BankBuilder builder(list, blocklist);
    std::set<std::string> keys;
    for (const auto& bank : builder.rankedBanks())
        keys.insert(bank.key);
    std::set<std::string> expected;
    for (const auto& key : expectedKeys()) {
        if (!LetterCounts(key).canSpell(LetterCounts("snort")))
            expected.insert(key);
    }
    EXPECT_LT(expected.size(), expectedKeys().size()) << "the fixture has banks that spell it";
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(builder.spellsBlockedWord("ehnorst"));
    EXPECT_FALSE(builder.spellsBlockedWord("aehrstx")) << "a two-letter entry blocks nothing";
}

TEST_F(BankBuilderTest, SevenLetterBankIsScrambledAndMarksTheMostCommonWord) {
    const auto banks = BankBuilder(list).rankedBanks();
    const auto it =
        std::find_if(banks.begin(), banks.end(), [](const Bank& b) { return b.key == "ehnorst"; });
    ASSERT_NE(it, banks.end());
    EXPECT_TRUE(it->hasSevenLetterWord);
    EXPECT_NE(it->letters, "HORNETS");
    EXPECT_NE(it->letters, "THRONES");
    // Five-letter words of size 10: horse, north, other, short, stone; the first alphabetically.
    EXPECT_EQ(it->words.at(it->requiredIndex).text, "horse");
}

TEST_F(BankBuilderTest, OrderIsSevenLetterBanksFirstThenByQualityAndReproducible) {
    const auto banks = BankBuilder(list).rankedBanks();
    const auto firstWithoutSeven =
        std::find_if(banks.begin(), banks.end(), [](const Bank& b) { return !b.hasSevenLetterWord; });
    EXPECT_TRUE(
        std::none_of(firstWithoutSeven, banks.end(), [](const Bank& b) { return b.hasSevenLetterWord; }));
    EXPECT_NE(firstWithoutSeven, banks.begin());
    EXPECT_TRUE(std::is_sorted(firstWithoutSeven, banks.end(),
                               [](const Bank& a, const Bank& b) { return a.quality > b.quality; }));

    const auto again = BankBuilder(list).rankedBanks();
    ASSERT_EQ(again.size(), banks.size());
    for (std::size_t i = 0; i < banks.size(); ++i) {
        EXPECT_EQ(again[i].letters, banks[i].letters);
    }
    EXPECT_EQ(BankBuilder(list).build(2).size(), 2u);
}

TEST(BankScrambleTest, IsAFixedPermutationThatSpellsNoWord) {
    for (const std::string key : {"ehnorst", "aeinprt", "aabcdef"}) {
        const auto first = BankBuilder::scramble(key, {});
        ASSERT_EQ(first.size(), 7u);
        EXPECT_EQ(LetterCounts(first).sortedLetters(), key);
        EXPECT_EQ(BankBuilder::scramble(key, {}), first);

        // Were the order it picks a word of the bank, it must pick another one.
        std::string asWord = first;
        std::transform(asWord.begin(), asWord.end(), asWord.begin(),
                       [](char c) { return static_cast<char>(c - 'A' + 'a'); });
        const auto second = BankBuilder::scramble(key, {{asWord, 10}});
        EXPECT_EQ(second.size(), 7u);
        EXPECT_NE(second, first);
        EXPECT_EQ(LetterCounts(second).sortedLetters(), key);
    }
}

} // namespace
