#pragma once

#include "model/RandomSource.h"

// The bus draws from arc4random, which seeds itself; the shuffle is the standard shuffle fed by
// the C library's generator, which the game never seeds.
class PlatformRandomSource : public RandomSource {
public:
    uint32_t next() override;
    void shuffle(std::string& characters) override;
};
