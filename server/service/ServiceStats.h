#pragma once

#include "protocol/ErrorCode.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace server {

// Counts the service keeps for the metrics endpoint; plain numbers, read on the service's thread.
struct ServiceStats {
    static constexpr size_t MAX_CODE = 32;

    uint64_t messagesRelayed = 0;
    uint64_t botsStarted = 0;
    // Refused frames and connections, by the error code answered.
    std::array<uint64_t, MAX_CODE> refusals{};

    void refused(protocol::ErrorCode code) {
        const auto index = static_cast<size_t>(code);
        if (index < MAX_CODE) {
            ++refusals[index];
        }
    }
};

} // namespace server
