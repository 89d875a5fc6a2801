#pragma once

#include "protocol/Codec.h"
#include "protocol/Frame.h"
#include "protocol/FrameBuffer.h"
#include "protocol/Sha256.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

// A plain blocking client of the protocol over one TCP socket or one WebSocket (a binary message
// per frame, as a browser sends), for tests and tools that drive a real quillory-server. Not for
// the game: it blocks.
class TestClient {
public:
    TestClient();
    ~TestClient();
    TestClient(TestClient&& other) noexcept;
    TestClient& operator=(TestClient&& other) noexcept;
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    // receiveBuffer > 0 shrinks the socket's receive buffer before connecting.
    bool connect(const std::string& host, uint16_t port, int receiveBuffer = 0);
    // The WebSocket handshake to ws://host:port/target, sending origin unless it is empty; then
    // each sendBytes is one binary message. False when refused.
    bool connectWebSocket(const std::string& host, uint16_t port, const std::string& origin = "",
                          const std::string& target = "/play");
    bool connected() const { return mFd >= 0 || mWebSocket != nullptr; }
    // The TCP socket (-1 over WebSocket).
    int fd() const { return mFd; }
    void close();

    bool sendBytes(const std::vector<uint8_t>& bytes);
    template <typename Message> bool send(const Message& message) {
        return sendBytes(protocol::encode(message));
    }

    // The next whole frame, or nothing after the timeout or when the server closed.
    std::optional<std::vector<uint8_t>> nextFrame(std::chrono::milliseconds timeout);
    // The next frame of type Message, skipping others; nothing on timeout.
    template <typename Message> std::optional<Message> expect(std::chrono::milliseconds timeout);
    // True when the server closed the connection within the timeout (frames before it are skipped).
    bool closedWithin(std::chrono::milliseconds timeout);

    // HELLO and WELCOME; the player id, or empty when refused.
    std::string hello(const std::string& name, const protocol::Sha256Digest& bankHash);
    const std::string& playerId() const { return mPlayerId; }

    static protocol::MessageType typeOf(const std::vector<uint8_t>& frame);

private:
    // Bytes read into chunk before the deadline; 0 on time-out or when the server closed.
    size_t fill(std::chrono::steady_clock::time_point deadline, uint8_t* chunk, size_t capacity);

    struct WebSocket;

    int mFd = -1;
    std::unique_ptr<WebSocket> mWebSocket;
    std::vector<uint8_t> mPending; // of the last WebSocket message, not yet framed
    protocol::FrameBuffer mFrames{1 << 24};
    std::string mPlayerId;
    bool mPeerClosed = false;
};

template <typename Message> std::optional<Message> TestClient::expect(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto frame = nextFrame(std::max(left, std::chrono::milliseconds(0)));
        if (!frame) {
            return std::nullopt;
        }
        if (typeOf(*frame) == Message::TYPE) {
            auto decoded = protocol::decode<Message>(*frame, 1 << 24);
            if (decoded.ok()) {
                return decoded.message;
            }
            return std::nullopt;
        }
    }
}

} // namespace server
