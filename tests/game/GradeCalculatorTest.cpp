/*
 * Checks how a level is graded: following the direction, the strikes and the share of words found
 * each get a grade, the grades become points, and the average of the three gives the overall
 * grade. The calculator takes its input from the global record mSharedGameData, so a test fills
 * that record before it calculates and puts a blank one back at the end. Points for a grade and
 * the grade for an average come from two tables with different numbers, which are tested apart and
 * together.
 */
#include "model/GradeCalculator.h"
#include "model/GameData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

struct GradeCase {
    bool directionFollowed;
    int strikes;
    int wordsFound;
    int wordsInBank;
    float gpa;
    GradeCalculator::Grade grade;
};

// Fills the global record for one case. Graduation mode has to be set before the achievement is
// added, because free play would drop it. The direction counts as followed when the record holds
// the achievement belonging to its current level. Only the sizes of the word lists matter here, so
// one word is repeated.
void prepareRecord(const GradeCase& c) {
    // A whole new record, so that achievements and strikes of the previous case do not carry over.
    mSharedGameData = GameData();
    mSharedGameData.setMode(GameData::GRADUATION_MODE);
    if (c.directionFollowed) {
        mSharedGameData.addAchievement(mSharedGameData.getAchievementForLevel(mSharedGameData.getLevel()));
    }
    mSharedGameData.setNumStrikes(c.strikes);
    mSharedGameData.setWordList(std::vector<std::string>(static_cast<size_t>(c.wordsInBank), "WORD"));
    mSharedGameData.setUsedWordList(std::vector<std::string>(static_cast<size_t>(c.wordsFound), "WORD"));
}

} // namespace

TEST(GradeCalculator, StartsUngraded) {
    GradeCalculator calculator;
    EXPECT_EQ(calculator.getGrade(), GradeCalculator::UNGRADED);
    EXPECT_EQ(calculator.getStrikeGrade(), GradeCalculator::UNGRADED);
    EXPECT_EQ(calculator.getGPA(), 0.0f);
}

TEST(GradeCalculator, LevelOutcomesGiveTheirAverageAndOverallGrade) {
    using G = GradeCalculator;
    // In the first case the direction gives 4 points, one strike 3 and 35 of 100 words 3, so the
    // average is 10 / 3 = 3.33, a B+. In the third case 1 + 4 + 0 gives 5 / 3 = 1.67, just under
    // the 1.7 that a C- needs, so it is a D.
    const GradeCase cases[] = {
        {true, 1, 35, 100, 10.0f / 3.0f, G::B_PLUS},
        {true, 3, 60, 100, 8.0f / 3.0f, G::C_PLUS},
        {false, 0, 0, 10, 5.0f / 3.0f, G::D},
        {true, 0, 1, 2, 4.0f, G::A}, // exactly half found takes the higher grade
        {true, 0, 3, 10, 11.0f / 3.0f, G::B_PLUS},
        {true, 2, 1, 10, 8.0f / 3.0f, G::C_PLUS},
        {true, 0, 0, 0, 8.0f / 3.0f, G::C_PLUS}, // empty word list: NaN ratio grades F
    };
    for (const GradeCase& c : cases) {
        prepareRecord(c);
        GradeCalculator calculator;
        calculator.calculate();
        // Thirds have no exact float value, so the average gets a small tolerance while the letter
        // must match exactly.
        EXPECT_NEAR(calculator.getGPA(), c.gpa, 1e-5) << c.wordsFound << "/" << c.wordsInBank;
        EXPECT_EQ(calculator.getGrade(), c.grade) << c.wordsFound << "/" << c.wordsInBank;
    }
    mSharedGameData = GameData();
}

TEST(GradeCalculator, ComponentGrades) {
    using G = GradeCalculator;
    // One word in 1000 is enough for a D; only finding none, or having an empty bank, gives an F.
    const struct {
        int found;
        int bank;
        G::Grade grade;
    } ratios[] = {{3, 10, G::B}, {1, 10, G::C}, {1, 1000, G::D}, {0, 5, G::F}, {0, 0, G::F}};
    for (const auto& r : ratios) {
        // The last two values are not read by prepareRecord and only fill the struct.
        prepareRecord({true, 0, r.found, r.bank, 0, G::A});
        GradeCalculator calculator;
        calculator.calculateWordsFoundGrade();
        EXPECT_EQ(calculator.getWordsFoundGrade(), r.grade) << r.found << "/" << r.bank;
    }
    // Indexed by the number of strikes. From three on the grade stays UNGRADED, which is worth 0
    // points.
    const G::Grade strikeGrades[] = {G::A, G::B, G::C, G::UNGRADED, G::UNGRADED};
    for (int strikes = 0; strikes < 5; ++strikes) {
        prepareRecord({false, strikes, 0, 1, 0, G::A});
        GradeCalculator calculator;
        calculator.calculateStrikeGrade();
        calculator.calculateDirectionGrade();
        EXPECT_EQ(calculator.getStrikeGrade(), strikeGrades[strikes]);
        EXPECT_EQ(calculator.getDirectionGrade(), G::D);
    }
    mSharedGameData = GameData();
}

TEST(GradeCalculator, GradeTablesAreNotInverse) {
    using G = GradeCalculator;
    // An A- is worth 3.5 points but takes an average of 3.7, so the way back gives a B+. A C+ is
    // worth 2.5 and takes only 2.3, so it comes back unchanged.
    EXPECT_EQ(G::calculateGradeFromGPA(G::calculateGPAFromGrade(G::A_MINUS)), G::B_PLUS);
    EXPECT_EQ(G::calculateGradeFromGPA(G::calculateGPAFromGrade(G::B_PLUS)), G::B);
    EXPECT_EQ(G::calculateGradeFromGPA(G::calculateGPAFromGrade(G::C_PLUS)), G::C_PLUS);
    EXPECT_EQ(G::calculateGradeFromGPA(1.7f), G::C_MINUS);
    EXPECT_EQ(G::calculateGradeFromGPA(0.99f), G::F);
    EXPECT_EQ(G::calculateGPAFromGrade(G::UNGRADED), 0.0f);
    EXPECT_EQ(G::calculateGPAFromGrade(G::F), 0.0f);
    EXPECT_EQ(G::calculateGPAFromGrade(G::B_MINUS), 2.7f);
    EXPECT_EQ(G::convertGradeToString(G::UNGRADED), "F");
    EXPECT_EQ(G::convertGradeToString(G::A_MINUS), "A-");
    EXPECT_EQ(G::convertGradeToString(static_cast<G::Grade>(42)), "F");
}

TEST(GradeCalculator, GPAStatementNamesTheGradeColumnWithTwoDecimals) {
    // Level 0 has the column GPA_K, while the other levels here use their number. The value is
    // rounded, not cut: 3.456 becomes 3.46.
    EXPECT_EQ(GradeCalculator::buildGPAStatement(0, 3.456f), "UPDATE GradAchievements SET GPA_K=3.46");
    EXPECT_EQ(GradeCalculator::buildGPAStatement(12, 10.0f / 3.0f),
              "UPDATE GradAchievements SET GPA_12=3.33");
    EXPECT_EQ(GradeCalculator::buildGPAStatement(5, 0.0f), "UPDATE GradAchievements SET GPA_5=0.00");
}

TEST(GradeCalculator, EveryGradeHasItsTextGPAAndThreshold) {
    using G = GradeCalculator;
    // Must stay sorted from best to worst, because the loop walks it backwards and takes the row
    // it visited before as the next lower grade.
    const struct {
        G::Grade grade;
        const char* text;
        float gpa;
        float threshold; // lowest GPA that grades as this grade; 0 for none
    } table[] = {
        {G::A, "A", 4.0f, 4.0f}, {G::A_MINUS, "A-", 3.5f, 3.7f}, {G::B_PLUS, "B+", 3.2f, 3.3f},
        {G::B, "B", 3.0f, 3.0f}, {G::B_MINUS, "B-", 2.7f, 2.7f}, {G::C_PLUS, "C+", 2.5f, 2.3f},
        {G::C, "C", 2.0f, 2.0f}, {G::C_MINUS, "C-", 1.7f, 1.7f}, {G::D, "D", 1.0f, 1.0f},
        {G::F, "F", 0.0f, 0.0f}, {G::UNGRADED, "F", 0.0f, 0.0f},
    };
    // The grade expected just under the current threshold. At the C- row, for instance, it holds
    // D.
    G::Grade below = G::F;
    for (int i = static_cast<int>(std::size(table)) - 1; i >= 0; --i) {
        const auto& row = table[i];
        EXPECT_EQ(G::convertGradeToString(row.grade), row.text) << row.grade;
        EXPECT_EQ(G::calculateGPAFromGrade(row.grade), row.gpa) << row.grade;
        if (row.threshold > 0.0f) {
            EXPECT_EQ(G::calculateGradeFromGPA(row.threshold), row.grade) << row.threshold;
            // nextafter gives the nearest float under the threshold, which proves the limit exact:
            // 4.0 is an A and the float just below it an A-.
            EXPECT_EQ(G::calculateGradeFromGPA(std::nextafter(row.threshold, 0.0f)), below) << row.threshold;
            below = row.grade;
        }
    }
    EXPECT_EQ(G::calculateGradeFromGPA(0.0f), G::F);
    EXPECT_EQ(G::calculateGradeFromGPA(std::nanf("")), G::F);
}
