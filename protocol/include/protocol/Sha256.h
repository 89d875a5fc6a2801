#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace protocol {

using Sha256Digest = std::array<uint8_t, 32>;

// SHA-256 (FIPS 180-4), fed in pieces.
class Sha256 {
public:
    Sha256();
    void update(const uint8_t* data, size_t size);
    void update(std::string_view text) { update(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
    // Ends the message; the object must not be fed again.
    Sha256Digest finish();

    static Sha256Digest of(std::string_view text);
    static std::string toHex(const Sha256Digest& digest);

private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> mState;
    std::array<uint8_t, 64> mBlock{};
    size_t mBlockSize = 0;
    uint64_t mTotalBytes = 0;
};

} // namespace protocol
