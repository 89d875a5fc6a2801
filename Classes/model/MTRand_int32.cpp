/*
 * Fills a block of N words and hands them out one at a time, renewing the whole block when it is
 * used up. Both ways of seeding leave sPosition at N, so the first draw after them twists before
 * it reads. Seeding through one instance restarts the sequence for all of them.
 */
#include "model/MTRand_int32.h"

// Matsumoto and Nishimura's MT19937 with the standard constants.
uint32_t MTRand_int32::sState[N];
int MTRand_int32::sPosition = N;
bool MTRand_int32::sInitialized = false;

namespace {

constexpr uint32_t MATRIX_A = 0x9908b0dfu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7fffffffu;

// Joins the top bit of one word to the low 31 bits of the next, then folds the result into a
// third.
uint32_t mix(uint32_t upper, uint32_t lower, uint32_t shifted) {
    const uint32_t y = (upper & UPPER_MASK) | (lower & LOWER_MASK);
    return shifted ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

} // namespace

MTRand_int32::MTRand_int32() {
    if (!sInitialized) {
        seed(5489UL);
    }
    sInitialized = true;
}

MTRand_int32::MTRand_int32(unsigned long s) {
    seed(s);
    sInitialized = true;
}

MTRand_int32::MTRand_int32(const unsigned long* keys, int length) {
    seed(keys, length);
    sInitialized = true;
}

void MTRand_int32::seed(unsigned long s) {
    sState[0] = static_cast<uint32_t>(s);
    for (int i = 1; i < N; ++i) {
        sState[i] = 1812433253u * (sState[i - 1] ^ (sState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }
    sPosition = N;
}

// Needs at least one key, as keys[0] is read before j is checked. A short key array is reused from
// its start until all N words are stirred.
void MTRand_int32::seed(const unsigned long* keys, int length) {
    seed(19650218UL);
    int i = 1;
    int j = 0;
    for (int k = (N > length ? N : length); k > 0; --k) {
        sState[i] = (sState[i] ^ ((sState[i - 1] ^ (sState[i - 1] >> 30)) * 1664525u)) +
                    static_cast<uint32_t>(keys[j]) + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            // Slot 0 takes the last word so that sState[i - 1] still reads the newest one when i
            // is back at 1.
            sState[0] = sState[N - 1];
            i = 1;
        }
        if (j >= length) {
            j = 0;
        }
    }
    for (int k = N - 1; k > 0; --k) {
        sState[i] =
            (sState[i] ^ ((sState[i - 1] ^ (sState[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            sState[0] = sState[N - 1];
            i = 1;
        }
    }
    // A set top bit keeps the state from being all zero, which the twist could never leave.
    sState[0] = 0x80000000u;
    sPosition = N;
}

void MTRand_int32::twist() {
    for (int i = 0; i < N - M; ++i) {
        sState[i] = mix(sState[i], sState[i + 1], sState[i + M]);
    }
    for (int i = N - M; i < N - 1; ++i) {
        // From i = 227 the index wraps to slot 0 and reads words already renewed in this pass, so
        // the loops must run in this order.
        sState[i] = mix(sState[i], sState[i + 1], sState[i + M - N]);
    }
    sState[N - 1] = mix(sState[N - 1], sState[0], sState[M - 1]);
    sPosition = 0;
}

unsigned long MTRand_int32::rand_int32() {
    if (sPosition >= N) {
        twist();
    }
    // The tempering works on a copy; the stored word must stay raw for the next twist.
    uint32_t y = sState[sPosition++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}
