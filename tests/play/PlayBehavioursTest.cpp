#include "PlayScreenFixture.h"

// Behaviours of the play screen that nothing else would catch if they broke.

using namespace playtest;

// --- the level's required word comes from the bank's rows; with none marked, the first word

struct RequiredWordCase {
    const char* name;
    const char* marking; // SQL expression for RequiredWord by Word
    const char* required;
};

class RequiredWordTest : public PlayScreenTest, public ::testing::WithParamInterface<RequiredWordCase> {};

TEST_P(RequiredWordTest, TheBankRowsChooseTheRequiredWord) {
    const RequiredWordCase c = GetParam();
    runSql(wordDbPath(), std::string("UPDATE WordCombos SET RequiredWord = ") + c.marking);
    start();
    EXPECT_EQ(screen()->getRequiredWord(), c.required);
    EXPECT_EQ(mSharedGameData.getRequiredWord(), c.required);
    stepSeconds(60.05f);
    EXPECT_EQ(text("helpMessage"), std::string("YOU MISSED ") + c.required);
}

INSTANTIATE_TEST_SUITE_P(
    Markings, RequiredWordTest,
    ::testing::Values(
        RequiredWordCase{"MarkedOne", "CASE Word WHEN 'ANT' THEN '1' ELSE '0' END", "ANT"},
        RequiredWordCase{"NoneMarkedTakesTheFirst", "'0'", "PLANET"},
        RequiredWordCase{"OtherValuesMarkNothing", "CASE Word WHEN 'ANT' THEN '2' ELSE '0' END", "PLANET"},
        RequiredWordCase{"OnlyTheExactOne", "CASE Word WHEN 'ANT' THEN ' 1' ELSE '0' END", "PLANET"}),
    [](const auto& info) { return std::string(info.param.name); });
