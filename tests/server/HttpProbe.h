#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

// A raw loopback socket for what a well-behaved client never sends: hand-made HTTP requests and
// WebSocket frames, and a plain GET for the metrics endpoint.
class HttpProbe {
public:
    HttpProbe() = default;
    ~HttpProbe();
    HttpProbe(const HttpProbe&) = delete;
    HttpProbe& operator=(const HttpProbe&) = delete;

    // GET path from 127.0.0.1:port: the status (0 when there was no answer) and the body.
    static std::pair<int, std::string> get(uint16_t port, const std::string& path);
    // A valid WebSocket upgrade request for /play from the given page origin.
    static std::string upgradeRequest(const std::string& origin);
    // One final client frame with the opcode, masked unless told otherwise (payload under 126 bytes).
    static std::string clientFrame(uint8_t opcode, const std::string& payload, bool masked = true);

    bool connect(uint16_t port);
    bool send(const std::string& bytes);
    // The response's status line and headers, up to the empty line (empty on time-out).
    std::string readHead(std::chrono::milliseconds timeout);
    // The payload of the next unmasked server frame (under 126 bytes); empty on time-out.
    std::string readServerFrame(std::chrono::milliseconds timeout);
    // True when the server closed the connection within the timeout (bytes before it are skipped).
    bool closedWithin(std::chrono::milliseconds timeout);

private:
    // Appends what arrives before the deadline to mInput; false on time-out or close.
    bool readMore(std::chrono::steady_clock::time_point deadline);

    int mFd = -1;
    bool mClosed = false;
    std::string mInput;
};
