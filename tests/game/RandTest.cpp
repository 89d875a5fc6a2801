/*
 * Checks the Mersenne Twister against known outputs, then the Rand helper that maps its draws to a
 * range. The generator's state is shared by its instances, so each test that compares exact values
 * seeds first.
 */
#include "model/Rand.h"
#include "model/MTRand_int32.h"

#include <gtest/gtest.h>

// Reference outputs of the published generator.
TEST(MTRand, DefaultSeedMatchesThePublishedSequence) {
    MTRand_int32 generator;
    generator.seed(5489UL);
    EXPECT_EQ(generator(), 3499211612UL);
    EXPECT_EQ(generator(), 581869302UL);
    EXPECT_EQ(generator(), 3890346734UL);
    // Three values are already drawn, so the loop discards the 4th to the 9999th and the check
    // below sees the 10000th.
    for (int i = 4; i < 10000; ++i) {
        generator();
    }
    EXPECT_EQ(generator(), 4123659995UL);
}

TEST(MTRand, OtherSeedsMatchAnIndependentImplementation) {
    // Values from CPython's generator loaded with the state of seed 0xDEADBEEF.
    MTRand_int32 generator;
    generator.seed(0xDEADBEEFUL);
    EXPECT_EQ(generator(), 956529277UL);
    EXPECT_EQ(generator(), 3842322136UL);
    EXPECT_EQ(generator(), 3319553134UL);
    for (int i = 4; i < 1000; ++i) {
        generator();
    }
    EXPECT_EQ(generator(), 3528766079UL);

    const unsigned long published[] = {0x123, 0x234, 0x345, 0x456};
    generator.seed(published, 4);
    EXPECT_EQ(generator(), 1067595299UL);
    EXPECT_EQ(generator(), 955945823UL);

    // CPython's random.seed(0x1234abcd) is the array form with that single key.
    const unsigned long single[] = {0x1234abcd};
    generator.seed(single, 1);
    EXPECT_EQ(generator(), 3906591468UL);
    EXPECT_EQ(generator(), 69027947UL);
}

// The second instance carries on where the first stopped, and the first then continues after the
// second; the three draws form one sequence.
TEST(MTRand, InstancesShareOneState) {
    MTRand_int32 first;
    first.seed(5489UL);
    EXPECT_EQ(first(), 3499211612UL);
    MTRand_int32 second; // already initialised: no reseed
    EXPECT_EQ(second(), 581869302UL);
    EXPECT_EQ(first(), 3890346734UL);
}

TEST(Rand, DrawsAreInRangeAndFollowTheSeed) {
    nextpeer::Rand::seed(5489UL);
    // The first draw modulo 6317, which is 4217.
    EXPECT_EQ(nextpeer::Rand::generate(0, 6317), 3499211612UL % 6317);
    for (int i = 0; i < 20000; ++i) {
        ASSERT_LT(nextpeer::Rand::generate(0, 6317), 6317UL);
    }
    nextpeer::Rand::seed(5489UL);
    // Discards the first draw, so the next one uses 581869302: 10 + 581869302 % 10 = 12. The same
    // formula gives the bounds 10 and 19 below.
    nextpeer::Rand::generate();
    const unsigned long drawn = nextpeer::Rand::generate(10, 3);
    EXPECT_EQ(drawn, 10 + 581869302UL % 10);
    for (int i = 0; i < 1000; ++i) {
        const unsigned long v = nextpeer::Rand::generate(10, 3);
        ASSERT_GE(v, 10UL);
        ASSERT_LE(v, 19UL);
    }
}

TEST(Rand, EmptyRangeReturnsItsStartInsteadOfDividingByZero) {
    EXPECT_EQ(nextpeer::Rand::generate(0, 0), 0UL);
}

TEST(Rand, SameSeedRestartsTheSameSequence) {
    nextpeer::Rand::seed(424242UL);
    std::vector<unsigned long> first;
    // 700 draws exceed the generator's 624-word state, so the comparison also covers values made
    // after the state is regenerated.
    for (int i = 0; i < 700; ++i) {
        first.push_back(nextpeer::Rand::generate(0, 6317));
    }
    nextpeer::Rand::seed(424242UL);
    for (int i = 0; i < 700; ++i) {
        ASSERT_EQ(nextpeer::Rand::generate(0, 6317), first[static_cast<size_t>(i)]);
    }
}
