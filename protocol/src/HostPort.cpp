/*
 * Splits the text at its last colon and checks both halves, without looking the host up.
 */
#include "protocol/HostPort.h"

#include <charconv>

namespace protocol {

std::optional<HostPort> parseHostPort(std::string_view text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    std::string_view host = text.substr(0, colon);
    if (host.front() == '[') {
        // Under three characters nothing stands between the brackets, as in "[]:80".
        if (host.size() < 3 || host.back() != ']') {
            return std::nullopt;
        }
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos || host.find(']') != std::string_view::npos) {
        return std::nullopt; // an IPv6 address needs its brackets
    }
    const std::string_view digits = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars stops at the first character that is no digit, so end must reach the end of the
    // text: "80x" is refused, and so is "+80".
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || port > 65535) {
        return std::nullopt;
    }
    return HostPort{std::string(host), static_cast<uint16_t>(port)};
}

} // namespace protocol
