#pragma once

#include "app/ClientSession.h"
#include "service/RateLimiter.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace server {

// One client over WebSocket (Boost.Beast): each protocol frame is one binary message, both ways.
// The upgrade request is read first, so that an origin outside the allowed ones is refused (403)
// before the handshake; then frames go to the Connection with the same checks as over TCP. Text
// messages and messages that are not exactly one frame are refused as malformed; a message over
// the frame cap is closed by WebSocket's own "message too big" before any of it is buffered.
class WebSocketSession : public ClientSession {
public:
    WebSocketSession(asio::ip::tcp::socket socket, SessionRegistry& registry, uint64_t id, std::string peer,
                     const std::vector<std::string>& allowedOrigins);
    ~WebSocketSession() override;

    void start() override;
    void send(std::vector<uint8_t> frame) override;
    void close() override;

    // Answers an upgrade at the connection cap with 503 and closes.
    static void refuseFull(asio::ip::tcp::socket& socket);

private:
    // No per-message compression: frames are small, and a deflate state per connection is not.
    using Stream = boost::beast::websocket::stream<asio::ip::tcp::socket, false>;
    struct Handshake {
        boost::beast::flat_buffer buffer;
        boost::beast::http::request_parser<boost::beast::http::empty_body> parser;
    };

    bool handshaking() const override { return !mOpen; }
    void requestRead(const asio::error_code& error);
    void refuseHandshake(unsigned status, const std::string& reason);
    void accepted(const asio::error_code& error);
    void readMessage();
    void messageRead(const asio::error_code& error);
    void writeNext();
    void closeStream();
    asio::ip::tcp::socket& socket() override { return mStream.next_layer(); }
    void dropOutput() override;

    Stream mStream;
    const std::vector<std::string>& mAllowedOrigins;
    std::unique_ptr<Handshake> mHandshake;
    // Pings and pongs are answered by Beast below the Connection; they count against the same rate.
    RateLimiter mControlFrames;
    boost::beast::flat_buffer mMessage;
    std::vector<std::vector<uint8_t>> mQueued;
    std::vector<std::vector<uint8_t>> mWriting;
    size_t mQueuedBytes = 0;
    size_t mNextWrite = 0;
    bool mOpen = false;
    bool mWriteInFlight = false;
    bool mStreamClosing = false;
};

} // namespace server
