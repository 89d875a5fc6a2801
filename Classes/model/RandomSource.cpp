/*
 * Holds the one source in use, created on first use.
 */
#include "model/RandomSource.h"

#include "model/PlatformRandomSource.h"

namespace {
std::unique_ptr<RandomSource>& slot() {
    static std::unique_ptr<RandomSource> source = std::make_unique<PlatformRandomSource>();
    return source;
}
} // namespace

RandomSource& RandomSource::current() {
    return *slot();
}

// The old source is destroyed here, so references taken from current() end with it.
void RandomSource::install(std::unique_ptr<RandomSource> source) {
    slot() = source ? std::move(source) : std::make_unique<PlatformRandomSource>();
}
