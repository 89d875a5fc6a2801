/*
 * Wraps one shared generator, so a draw depends on the seed and on how many were made before it.
 */
#include "model/Rand.h"

#include "engine/Log.h"

namespace nextpeer {

MTRand_int32 Rand::mGenerator;

void Rand::seed(unsigned long s) {
    mGenerator.seed(s);
}

unsigned long Rand::generate() {
    return mGenerator();
}

unsigned long Rand::generate(unsigned long a, unsigned long b) {
    const uint32_t low = static_cast<uint32_t>(a);
    const uint32_t modulus = static_cast<uint32_t>(b >= a ? b : a);
    // The larger bound is 0 in 32 bits here, and a remainder by 0 is undefined.
    if (modulus == 0) {
        engine::log("Rand::generate: empty range [%lu, %lu)", a, b);
        return low;
    }
    return static_cast<uint32_t>(low + static_cast<uint32_t>(generate()) % modulus);
}

} // namespace nextpeer
