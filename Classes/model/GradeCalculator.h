#pragma once

#include <cstdint>
#include <string>

// Grades one finished level from the game record: direction followed, strikes, share of words found.
class GradeCalculator {
public:
    enum Grade : int32_t {
        A = 0,
        A_MINUS = 1,
        B_PLUS = 2,
        B = 3,
        B_MINUS = 4,
        C_PLUS = 5,
        C = 6,
        C_MINUS = 7,
        D = 8,
        F = 9,
        UNGRADED = 10,
    };

    GradeCalculator() = default;

    void calculate();
    void calculateDirectionGrade();
    void calculateStrikeGrade();
    void calculateWordsFoundGrade();
    void calculateGPA();

    static Grade calculateGradeFromGPA(float gpa);
    static float calculateGPAFromGrade(Grade grade);
    static std::string convertGradeToString(Grade grade);

    // "UPDATE GradAchievements SET GPA_K=3.46": the statement that stores one grade level's GPA.
    static std::string buildGPAStatement(int gradeLevel, float gpa);

    Grade getDirectionGrade() const { return mDirectionGrade; }
    Grade getStrikeGrade() const { return mStrikeGrade; }
    Grade getWordsFoundGrade() const { return mWordsFoundGrade; }
    Grade getGrade() const { return mGrade; }
    float getGPA() const { return mGPA; }

private:
    Grade mDirectionGrade = UNGRADED;
    Grade mStrikeGrade = UNGRADED;
    Grade mWordsFoundGrade = UNGRADED;
    Grade mGrade = UNGRADED;
    float mGPA = 0.0f;
};
