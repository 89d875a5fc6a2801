/*
 * Turns the shared game record into three part grades, their average GPA and a final grade.
 * calculate runs the three part grades first, because calculateGPA reads the members they fill.
 * GRADE_TABLE serves both directions, from grade to points or text and from GPA back to a grade.
 */
#include "model/GradeCalculator.h"

#include "model/GameData.h"

#include <array>
#include <cstdio>

namespace {

struct GradeRow {
    const char* text;
    float gpa;
    float threshold; // lowest GPA that grades back to this grade
};

// Indexed by Grade A .. D; F and UNGRADED are handled apart.
constexpr std::array<GradeRow, 9> GRADE_TABLE{{
    {"A", 4.0f, 4.0f},
    {"A-", 3.5f, 3.7f},
    {"B+", 3.2f, 3.3f},
    {"B", 3.0f, 3.0f},
    {"B-", 2.7f, 2.7f},
    {"C+", 2.5f, 2.3f},
    {"C", 2.0f, 2.0f},
    {"C-", 1.7f, 1.7f},
    {"D", 1.0f, 1.0f},
}};

bool isTableGrade(GradeCalculator::Grade grade) {
    return grade >= GradeCalculator::A && grade <= GradeCalculator::D;
}

} // namespace

void GradeCalculator::calculate() {
    calculateDirectionGrade();
    calculateStrikeGrade();
    calculateWordsFoundGrade();
    calculateGPA();
}

// Gives A when the achievement set for the current level is among those recorded, otherwise D. The
// record accepts achievements only in graduation mode.
void GradeCalculator::calculateDirectionGrade() {
    const GameData::Achievements direction =
        mSharedGameData.getAchievementForLevel(mSharedGameData.getLevel());
    mDirectionGrade = mSharedGameData.matchAchievement(direction) ? A : D;
}

void GradeCalculator::calculateStrikeGrade() {
    switch (mSharedGameData.getNumStrikes()) {
    case 0:
        mStrikeGrade = A;
        break;
    case 1:
        mStrikeGrade = B;
        break;
    case 2:
        mStrikeGrade = C;
        break;
    // Three or more strikes leave the part UNGRADED, which adds 0 points but still counts in the
    // average of three.
    default:
        mStrikeGrade = UNGRADED;
        break;
    }
}

// Grades used words as a share of the bank: 4 of 10 gives 0.4, which misses 0.5 and earns a B.
void GradeCalculator::calculateWordsFoundGrade() {
    // An empty word list gives NaN, which fails every test below and grades F.
    const float ratio = static_cast<float>(mSharedGameData.getNumUsedWords()) /
                        static_cast<float>(mSharedGameData.getNumWordsInBank());
    if (ratio >= 0.5f) {
        mWordsFoundGrade = A;
    } else if (ratio >= 0.3f) {
        mWordsFoundGrade = B;
    } else if (ratio >= 0.1f) {
        mWordsFoundGrade = C;
    } else if (ratio >= 0.001f) {
        mWordsFoundGrade = D;
    } else {
        mWordsFoundGrade = F;
    }
}

// Direction A, one strike (B) and words D give (4 + 3 + 1) / 3 = 2.67, just under the 2.7 of B-,
// so the level gets C+.
void GradeCalculator::calculateGPA() {
    float sum = calculateGPAFromGrade(mDirectionGrade);
    sum += calculateGPAFromGrade(mStrikeGrade);
    sum += calculateGPAFromGrade(mWordsFoundGrade);
    mGPA = sum / 3.0f;
    mGrade = calculateGradeFromGPA(mGPA);
}

// Thresholds fall from row to row, so the first one reached is the best grade. The row index is
// the Grade value, which ties the table's order to the enum.
GradeCalculator::Grade GradeCalculator::calculateGradeFromGPA(float gpa) {
    for (size_t i = 0; i < GRADE_TABLE.size(); ++i) {
        if (gpa >= GRADE_TABLE[i].threshold) {
            return static_cast<Grade>(i);
        }
    }
    return F;
}

float GradeCalculator::calculateGPAFromGrade(Grade grade) {
    return isTableGrade(grade) ? GRADE_TABLE[static_cast<size_t>(grade)].gpa : 0.0f;
}

std::string GradeCalculator::convertGradeToString(Grade grade) {
    return isTableGrade(grade) ? GRADE_TABLE[static_cast<size_t>(grade)].text : "F";
}

// Grade level 0 has the column GPA_K, the others use their number, as in GPA_12. The GPA is
// rounded to two decimals.
std::string GradeCalculator::buildGPAStatement(int gradeLevel, float gpa) {
    char column[8];
    if (gradeLevel == 0) {
        std::snprintf(column, sizeof column, "GPA_K");
    } else {
        std::snprintf(column, sizeof column, "GPA_%d", gradeLevel);
    }
    char statement[257];
    std::snprintf(statement, sizeof statement, "UPDATE GradAchievements SET %s=%.2f", column,
                  static_cast<double>(gpa));
    statement[256] = '\0';
    return statement;
}
