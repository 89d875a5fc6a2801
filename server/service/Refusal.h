#pragma once

#include "protocol/ErrorCode.h"

#include <optional>

namespace server {

// What a request into the lobby or a tournament answers: nothing when it was taken, else the
// error the server sends back.
using Refusal = std::optional<protocol::ErrorCode>;

} // namespace server
