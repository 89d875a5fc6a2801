#pragma once

#include "model/RandomSource.h"

#include <algorithm>
#include <deque>
#include <random>

// A random source for tests: given values first, then a seeded generator.
class ScriptedRandomSource : public RandomSource {
public:
    explicit ScriptedRandomSource(std::deque<uint32_t> values = {}, uint32_t seed = 1)
        : mValues(std::move(values)), mGenerator(seed) {}
    uint32_t next() override {
        if (mValues.empty())
            return static_cast<uint32_t>(mGenerator());
        const uint32_t value = mValues.front();
        mValues.pop_front();
        return value;
    }
    void shuffle(std::string& characters) override {
        std::shuffle(characters.begin(), characters.end(), mGenerator);
    }

private:
    std::deque<uint32_t> mValues;
    std::mt19937 mGenerator;
};

// Installs a source for the life of a test and puts the platform's back afterwards.
class InstalledRandomSource {
public:
    explicit InstalledRandomSource(std::deque<uint32_t> values = {}, uint32_t seed = 1) {
        RandomSource::install(std::make_unique<ScriptedRandomSource>(std::move(values), seed));
    }
    ~InstalledRandomSource() { RandomSource::install(nullptr); }
    InstalledRandomSource(const InstalledRandomSource&) = delete;
    InstalledRandomSource& operator=(const InstalledRandomSource&) = delete;
};
