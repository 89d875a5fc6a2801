/*
 * Checks how BankBuilder turns a word list into seven-letter banks, orders them and judges
 * finished ones. The fixture parses a small dictionary and finds the expected words and keys by
 * trying every word, using LetterCounts and WordList but not the builder, so that the two results
 * can be compared. The later tests need no dictionary: they spoil a hand-made bank one rule at a
 * time, fill a shipment up to the needed share, and rank made-up scores. The number beside each
 * word is its size, where a smaller one means a more common word.
 */
#include "BankBuilder.h"
#include "LetterCounts.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// A small dictionary around the letters of "hornets"/"thrones" (eighteen common words and two
// bonus words, "ethos" and "throe"), plus "quartz", whose own banks never reach six words.
constexpr const char* FIXTURE = "ethos\t55\n"
                                "her\t10\n"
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
                                "throe\t50\n"
                                "thrones\t35\n"
                                "tones\t20\n";

class BankBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        std::istringstream in(FIXTURE);
        std::string error;
        ASSERT_TRUE(list.parse(in, error)) << error;
    }

    // The common words the key spells (common true) or the others, sorted.
    std::vector<std::string> bruteForce(const std::string& key, bool common = true) const {
        // Comparing letter counts makes the order of the key irrelevant, and a repeated letter can
        // be used only as often as the key holds it.
        const LetterCounts bank(key);
        std::vector<std::string> found;
        for (const auto& w : list.words()) {
            // A spellable word belongs to exactly one of the two lists. In the fixture size 35
            // still counts as common, while 50 and 55 do not.
            if (bank.canSpell(LetterCounts(w.text)) && WordList::isCommon(w.size) == common) {
                found.push_back(w.text);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Every seven-letter multiset of a seven-letter word or a six-letter word plus a letter,
    // kept when it has five distinct letters, 6 to 25 common words with one of five or six
    // letters, and a common word of six or seven letters or a seven-letter bonus word.
    std::set<std::string> expectedKeys() const {
        std::set<std::string> keys;
        auto consider = [&](const std::string& key) {
            const auto words = bruteForce(key);
            const auto bonus = bruteForce(key, false);
            auto has = [](const std::vector<std::string>& list, auto test) {
                return std::any_of(list.begin(), list.end(), test);
            };
            // Looks at common words only: a bonus word of five or six letters cannot serve as the
            // required word.
            const bool fiveOrSix =
                has(words, [](const std::string& w) { return w.size() == 5 || w.size() == 6; });
            // Bonus words help here only at seven letters; a six-letter word has to be a common
            // one.
            const bool longWord = has(words, [](const std::string& w) { return w.size() >= 6; }) ||
                                  has(bonus, [](const std::string& w) { return w.size() == 7; });
            const std::set<char> distinct(key.begin(), key.end());
            if (distinct.size() >= 5 && words.size() >= 6 && words.size() <= 25 && fiveOrSix && longWord) {
                keys.insert(key);
            }
        };
        for (const auto& w : list.words()) {
            if (w.text.size() == 7) {
                // Sorted letters make anagrams meet: hornets and thrones both give ehnorst, which
                // the set keeps once.
                consider(LetterCounts(w.text).sortedLetters());
            }
            // The length test sits in the loop condition, so words of other lengths get no round
            // at all. A six-letter word gets 26: honest with r added also arrives at ehnorst.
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
        std::vector<std::string> bonus;
        for (const auto& w : bank.bonusWords) {
            bonus.push_back(w.text);
        }
        std::sort(bonus.begin(), bonus.end());
        EXPECT_EQ(bonus, bruteForce(bank.key, false)) << bank.key;
        // Compares lengths only, so words of equal length may come in any order. The sort further
        // down works on the copy in words and leaves the bank's own order, which requiredIndex
        // depends on, alone.
        EXPECT_TRUE(
            std::is_sorted(bank.words.begin(), bank.words.end(), [](const BankWord& a, const BankWord& b) {
                return a.text.size() < b.text.size();
            }));
        std::sort(words.begin(), words.end());
        EXPECT_EQ(words, bruteForce(bank.key)) << bank.key;
        EXPECT_GE(bank.words.size(), BankBuilder::MIN_WORDS);
        EXPECT_LE(bank.words.size(), BankBuilder::MAX_WORDS);
        // at() throws for an index outside the list, so a wrong requiredIndex fails the test
        // instead of reading past the end.
        const auto& required = bank.words.at(bank.requiredIndex).text;
        EXPECT_TRUE(required.size() == 5 || required.size() == 6) << required;
        // The letters are in upper case and the key in lower case; LetterCounts treats both alike,
        // so this compares the letters without regard to case or order.
        EXPECT_EQ(LetterCounts(bank.letters).sortedLetters(), bank.key);
    }
    // A key that was built twice would shrink the set below the number of banks, which the
    // comparison of the two sets could not show.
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
        // The builder must drop each key that holds s, n, o, r and t, and no other. ehnorst is one
        // of those dropped.
        if (!LetterCounts(key).canSpell(LetterCounts("snort")))
            expected.insert(key);
    }
    // If no bank of the fixture could spell the blocked word, the comparison below would pass even
    // with the blocklist ignored.
    EXPECT_LT(expected.size(), expectedKeys().size()) << "the fixture has banks that spell it";
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(builder.spellsBlockedWord("ehnorst"));
    // These letters hold h and r but neither n nor o, so a true answer could come only from the
    // two-letter entry.
    EXPECT_FALSE(builder.spellsBlockedWord("aehrstx")) << "a two-letter entry blocks nothing";
}

TEST_F(BankBuilderTest, SevenLetterBankIsScrambledAndMarksTheMostCommonWord) {
    const auto banks = BankBuilder(list).rankedBanks();
    const auto it =
        std::find_if(banks.begin(), banks.end(), [](const Bank& b) { return b.key == "ehnorst"; });
    ASSERT_NE(it, banks.end());
    EXPECT_TRUE(it->hasSevenLetterWord);
    // The letters are what the player sees, so they must not already form one of the two
    // seven-letter words.
    EXPECT_NE(it->letters, "HORNETS");
    EXPECT_NE(it->letters, "THRONES");
    // Five-letter words of size 10: horse, north, other, short, stone; the first alphabetically.
    EXPECT_EQ(it->words.at(it->requiredIndex).text, "horse");
}

TEST_F(BankBuilderTest, OrderIsSevenLetterBanksFirstThenByQualityAndReproducible) {
    const auto banks = BankBuilder(list).rankedBanks();
    const auto firstWithoutSeven =
        std::find_if(banks.begin(), banks.end(), [](const Bank& b) { return !b.hasSevenLetterWord; });
    // After the first bank without a seven-letter word no bank with one may follow, so the two
    // groups never mix.
    EXPECT_TRUE(
        std::none_of(firstWithoutSeven, banks.end(), [](const Bank& b) { return b.hasSevenLetterWord; }));
    EXPECT_NE(firstWithoutSeven, banks.begin());
    // With greater-than as the order, sorted means falling quality, and equal values may stand
    // side by side.
    EXPECT_TRUE(std::is_sorted(firstWithoutSeven, banks.end(),
                               [](const Bank& a, const Bank& b) { return a.quality > b.quality; }));

    // A second builder must repeat the same banks in the same order with the same scrambled
    // letters, as a rebuild of the shipped file depends on it.
    const auto again = BankBuilder(list).rankedBanks();
    ASSERT_EQ(again.size(), banks.size());
    for (std::size_t i = 0; i < banks.size(); ++i) {
        EXPECT_EQ(again[i].letters, banks[i].letters);
    }
    EXPECT_EQ(BankBuilder(list).build(2).size(), 2u);
}

TEST(BankScrambleTest, IsAFixedPermutationThatSpellsNoWord) {
    for (const std::string key : {"ehnorst", "aeinprt", "aabcdef"}) {
        // With no words to avoid the result can depend on the key alone, so the second call below
        // must repeat it.
        const auto first = BankBuilder::scramble(key, {});
        ASSERT_EQ(first.size(), 7u);
        EXPECT_EQ(LetterCounts(first).sortedLetters(), key);
        EXPECT_EQ(BankBuilder::scramble(key, {}), first);

        // Were the order it picks a word of the bank, it must pick another one.
        std::string asWord = first;
        // scramble answers in capitals while word lists hold lower case, so the result is shifted
        // before it goes back in as a word: 'H' - 'A' + 'a' is 'h'.
        std::transform(asWord.begin(), asWord.end(), asWord.begin(),
                       [](char c) { return static_cast<char>(c - 'A' + 'a'); });
        const auto second = BankBuilder::scramble(key, {{asWord, 10}});
        EXPECT_EQ(second.size(), 7u);
        EXPECT_NE(second, first);
        EXPECT_EQ(LetterCounts(second).sortedLetters(), key);
    }
}

// A bank made by hand that keeps every rule; each case below breaks one.
Bank goodBank() {
    Bank bank;
    bank.key = "ehnorst";
    bank.letters = "HNSOTRE";
    // Six words is the smallest number allowed, so taking one away breaks a rule. hornet is the
    // only word longer than five letters, and index 3 is horse, a valid required word.
    bank.words = {{"hen", 10}, {"hot", 10}, {"net", 10}, {"horse", 10}, {"north", 10}, {"hornet", 35}};
    bank.requiredIndex = 3;
    return bank;
}

// One row of the table: spoil changes a good bank in place, and problem is a part of the message
// expected for it. The names end up in test names, so they must be unique and hold only letters,
// digits and underscores.
struct BadBank {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(Bank&);
    const char* problem; // nullptr: the change keeps the bank within the rules
};

class BankRulesTest : public testing::TestWithParam<BadBank> {};

TEST_P(BankRulesTest, BuilderNamesTheBrokenRule) {
    Bank bank = goodBank();
    // If the starting bank already had a problem, the count below would say nothing about the
    // change.
    ASSERT_EQ(BankBuilder::problemsOf(bank), std::vector<std::string>{});
    GetParam().spoil(bank);
    const auto problems = BankBuilder::problemsOf(bank);
    if (GetParam().problem == nullptr) {
        EXPECT_EQ(problems, std::vector<std::string>{});
        return;
    }
    // A row must break one rule and keep the others, or the message could not be tied to the
    // change.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
}

// Most rows adjust several fields together to keep the other rules intact. Two need a single step:
// RequiredWordOfThreeLetters points index 0 at hen, and LettersOfAnotherBank puts an A where the
// key has an e.
INSTANTIATE_TEST_SUITE_P(
    HandMade, BankRulesTest,
    testing::Values(
        BadBank{"FourDistinctLetters",
                [](Bank& b) {
                    // Only e, n, s and t occur. The whole bank is replaced so that the other rules
                    // still hold: six words, teens at index 4 as the required word and sentee as
                    // the long one.
                    b.key = "eeennst";
                    b.letters = "NESETNE";
                    b.words = {{"net", 10},  {"see", 10},   {"ten", 10},
                               {"nest", 10}, {"teens", 20}, {"sentee", 35}};
                    b.requiredIndex = 4;
                },
                "fewer than 5 distinct letters"},
        BadBank{"FiveWords",
                [](Bank& b) {
                    b.words.erase(b.words.begin());
                    // The remaining words moved down by one, so the index goes from 3 to 2 to keep
                    // pointing at horse.
                    --b.requiredIndex;
                },
                "5 bank words"},
        BadBank{"TwentySixWords",
                [](Bank& b) {
                    // 6 + 20 = 26, one more than allowed. The added words run from tenora to
                    // tenort; they are not real words, and the count is still the only problem
                    // expected.
                    for (int i = 0; i < 20; ++i) {
                        b.words.push_back({"tenor" + std::string(1, static_cast<char>('a' + i)), 35});
                    }
                },
                "26 bank words"},
        BadBank{"NoLongWord",
                [](Bank& b) {
                    // Replaces hornet, the only long word. The count stays at six and horse stays
                    // the required word.
                    b.words.back() = {"shore", 20};
                },
                "no six- or seven-letter word"},
        BadBank{"SevenLetterBonusWordIsEnough",
                [](Bank& b) {
                    b.words.back() = {"shore", 20};
                    b.bonusWords = {{"hornets", 50}};
                    // The mark has to go with the bonus word, or this row would break the rule
                    // that SevenLetterWordNotMarked tests.
                    b.hasSevenLetterWord = true;
                },
                nullptr},
        BadBank{"RequiredWordOfThreeLetters", [](Bank& b) { b.requiredIndex = 0; }, "no required word"},
        BadBank{"SevenLetterWordNotMarked",
                [](Bank& b) {
                    b.bonusWords = {{"thrones", 35}};
                },
                "seven-letter mark"},
        BadBank{"LettersOfAnotherBank", [](Bank& b) { b.letters = "HNSOTRA"; }, "not seven letters"}),
    [](const testing::TestParamInfo<BadBank>& info) { return std::string(info.param.name); });

TEST(BankShipmentTest, NeedsTheVersusPositionsAndFortyPercentWithASevenLetterWord) {
    // Copies of one bank will do: the only problem expected is the share of seven-letter words,
    // not the repeated letters.
    std::vector<Bank> banks(BankBuilder::VERSUS_POSITIONS, goodBank());
    auto problems = BankBuilder::problemsOfShipment(banks);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("0 of 6317 banks have a seven-letter word"), std::string::npos) << problems[0];

    // 2527 of 6317 is 40.0 %; one fewer is not enough.
    for (std::size_t i = 0; i < 2527; ++i) {
        // 40 % of 6317 is 2526.8, so 2527 is the first whole number that reaches the share.
        banks[i].bonusWords = {{"hornets", 50}};
        banks[i].hasSevenLetterWord = true;
    }
    EXPECT_EQ(BankBuilder::problemsOfShipment(banks), std::vector<std::string>{});
    banks[0] = goodBank();
    EXPECT_EQ(BankBuilder::problemsOfShipment(banks).size(), 1u);

    // Keeps the first 100 banks, of which 99 have a seven-letter word, so the share is met and
    // only the number of banks falls short.
    banks.resize(100);
    problems = BankBuilder::problemsOfShipment(banks);
    EXPECT_NE(problems.at(0).find("only 100 banks"), std::string::npos) << problems[0];
}

TEST(BankDifficultyTest, FewerRarerWordsAndALongerRarerRequiredWordAreHarder) {
    const Bank easy = goodBank();
    // Each variant makes one change to the easy bank. fewer drops hen and keeps horse as the
    // required word, rarer raises hot from 10 to 35, rareRequired raises horse from 10 to 20, and
    // longRequired picks hornet, which is both longer and rarer.
    Bank fewer = easy;
    fewer.words.erase(fewer.words.begin());
    --fewer.requiredIndex;
    Bank rarer = easy;
    rarer.words[1].size = 35;
    Bank rareRequired = easy;
    rareRequired.words[3].size = 20;
    Bank longRequired = easy;
    longRequired.requiredIndex = 5;
    const int base = BankBuilder::difficultyScoreOf(easy);
    for (const Bank* harder : {&fewer, &rarer, &rareRequired, &longRequired}) {
        EXPECT_GT(BankBuilder::difficultyScoreOf(*harder), base);
    }

    // Ranked into tenths: the twenty banks of scores 0..19 get 1, 1, 2, 2, ... 10, 10.
    std::vector<Bank> banks(20, easy);
    for (int i = 0; i < 20; ++i) {
        // Scores fall from 19 to 0 as the index rises, so the first bank is the hardest and the
        // last the easiest.
        banks[static_cast<std::size_t>(i)].difficultyScore = 19 - i;
        banks[static_cast<std::size_t>(i)].key = std::string(1, static_cast<char>('a' + i));
    }
    BankBuilder::rankDifficulty(banks);
    EXPECT_EQ(banks.front().difficulty, 10);
    EXPECT_EQ(banks[1].difficulty, 10);
    // Index 2 has score 17, so 17 banks are easier: 17 / 2 is 8 in whole numbers, plus 1 gives
    // level 9.
    EXPECT_EQ(banks[2].difficulty, 9);
    EXPECT_EQ(banks.back().difficulty, 1);
}

} // namespace
