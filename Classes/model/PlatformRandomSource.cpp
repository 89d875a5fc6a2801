#include "model/PlatformRandomSource.h"

#include <algorithm>
#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <unistd.h>
#endif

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
#ifdef __EMSCRIPTEN__
    // A page's C library has no arc4random; getentropy reads the browser's crypto source.
    uint32_t value = 0;
    if (getentropy(&value, sizeof value) != 0) {
        value = static_cast<uint32_t>(std::rand());
    }
    return value;
#else
    return arc4random();
#endif
}

void PlatformRandomSource::shuffle(std::string& characters) {
    std::shuffle(characters.begin(), characters.end(), CLibraryGenerator{});
}
