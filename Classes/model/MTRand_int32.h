#pragma once

#include <cstdint>

// MT19937, the 32-bit Mersenne Twister with its standard tempering. The state is shared by every
// instance in the process, so all draws come from one sequence.
class MTRand_int32 {
public:
    // Seeds the shared state with 5489 unless it has been seeded already.
    MTRand_int32();
    explicit MTRand_int32(unsigned long s);
    MTRand_int32(const unsigned long* keys, int length);
    virtual ~MTRand_int32() = default;
    MTRand_int32(const MTRand_int32&) = delete;
    MTRand_int32& operator=(const MTRand_int32&) = delete;

    void seed(unsigned long s);
    void seed(const unsigned long* keys, int length);
    unsigned long rand_int32();
    unsigned long operator()() { return rand_int32(); }

private:
    static constexpr int N = 624;
    static constexpr int M = 397;
    static void twist();
    static uint32_t sState[N];
    static int sPosition;
    static bool sInitialized;
};
