#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// Where a tournament server (or the Redis it shares) listens, as written on command lines.
struct HostPort {
    std::string host; // a name, an IPv4 address, or an IPv6 one without its brackets
    uint16_t port = 0;
};

// "HOST:PORT": HOST a name or an address, IPv6 in brackets ("[::1]:7477"); PORT 0 to 65535 in
// decimal. Nothing for anything else.
std::optional<HostPort> parseHostPort(std::string_view text);

} // namespace protocol
