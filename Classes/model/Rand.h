#pragma once

#include "model/MTRand_int32.h"

namespace nextpeer {

// The process-wide seeded source both versus players draw the letter-bank position from.
class Rand {
public:
    Rand() = delete;
    static void seed(unsigned long s);
    static unsigned long generate();
    // a + (next mod m), m = b when b >= a, else a; never returns a + m. m must not be 0.
    static unsigned long generate(unsigned long a, unsigned long b);

private:
    static MTRand_int32 mGenerator;
};

} // namespace nextpeer
