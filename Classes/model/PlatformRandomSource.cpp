#include "model/PlatformRandomSource.h"

#include <algorithm>
#include <cstdlib>

namespace {
// std::rand as a uniform random bit generator for std::shuffle.
struct CLibraryGenerator {
    using result_type = unsigned int;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return RAND_MAX; }
    result_type operator()() const { return static_cast<result_type>(std::rand()); }
};
} // namespace

uint32_t PlatformRandomSource::next() {
    return arc4random();
}

void PlatformRandomSource::shuffle(std::string& characters) {
    std::shuffle(characters.begin(), characters.end(), CLibraryGenerator{});
}
