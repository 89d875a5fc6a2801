#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A raw loopback socket for what a well-behaved client never sends: hand-made HTTP requests and
// WebSocket frames, and a plain GET for the metrics endpoint.
class HttpProbe {
public:
    HttpProbe() = default;
    ~HttpProbe();
    HttpProbe(const HttpProbe&) = delete;
    HttpProbe& operator=(const HttpProbe&) = delete;

    struct Response {
        int status = 0; // 0: no answer
        std::string head;
        std::string body;
        // The value of a header (names compared without case), empty when absent.
        std::string header(const std::string& name) const;
    };
    // GET path from 127.0.0.1:port, with extra header lines ("Accept-Encoding: gzip\r\n").
    static Response get(uint16_t port, const std::string& path, const std::string& headers = "");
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
