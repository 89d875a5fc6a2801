#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Where the play screen's chance comes from: the school bus's draws and the shuffle of the bank.
// The game runs on the platform's self-seeding source; tests install a seeded one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A fresh 32-bit value.
    virtual uint32_t next() = 0;
    // Puts the characters in a random order.
    virtual void shuffle(std::string& characters) = 0;

    // The source in use: the platform's unless a test installed another.
    static RandomSource& current();
    // Replaces the source; nullptr goes back to the platform's.
    static void install(std::unique_ptr<RandomSource> source);
};
