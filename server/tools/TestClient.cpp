/*
 * Opens one connection to a server, over plain TCP or WebSocket, and cuts the bytes that come back
 * into whole protocol frames for a caller that waits. While connected, either mFd or mWebSocket is
 * set, and sending and reading branch on which. Bytes come in through fill, go into mFrames, and
 * leave it one frame at a time in nextFrame; a WebSocket message waits in mPending until all its
 * bytes are handed over. mPeerClosed records that a read failed or met the end, which stops fresh
 * reads until the next successful connect.
 */
#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/ServerMessages.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace server {

struct TestClient::WebSocket {
    // Declared first so that it is destroyed last: the stream is built on this context and must
    // not outlive it.
    boost::asio::io_context io;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> stream{io};
    boost::beast::flat_buffer incoming;
    boost::system::error_code readError;
    bool reading = false;
    bool done = false;
};

TestClient::TestClient() = default;

TestClient::~TestClient() {
    close();
}

TestClient::TestClient(TestClient&& other) noexcept {
    *this = std::move(other);
}

// Closes this client's own connection before taking the other's. The WebSocket state lives on the
// heap, so a read still waiting on it keeps a valid reference after the move.
TestClient& TestClient::operator=(TestClient&& other) noexcept {
    if (this != &other) {
        close();
        mFd = other.mFd;
        mWebSocket = std::move(other.mWebSocket);
        mPending = std::move(other.mPending);
        mFrames = std::move(other.mFrames);
        mPlayerId = std::move(other.mPlayerId);
        mPeerClosed = other.mPeerClosed;
        // The descriptor is a plain int that a move leaves as it is; without this both clients
        // would close the same socket.
        other.mFd = -1;
    }
    return *this;
}

bool TestClient::connect(const std::string& host, uint16_t port, int receiveBuffer) {
    close();
    mFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (mFd < 0) {
        return false;
    }
    // Set before connecting because the TCP handshake settles the window scale from the buffer
    // size.
    if (receiveBuffer > 0) {
        ::setsockopt(mFd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    const int one = 1;
    ::setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // inet_pton reads only a numeric IPv4 address, so a host name such as localhost gives false
    // here.
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        ::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    mPeerClosed = false;
    mFrames = protocol::FrameBuffer(1 << 24);
    return true;
}

bool TestClient::connectWebSocket(const std::string& host, uint16_t port, const std::string& origin,
                                  const std::string& target) {
    namespace websocket = boost::beast::websocket;
    close();
    // Held locally until the handshake succeeds, so each failing return leaves the client
    // unconnected.
    auto link = std::make_unique<WebSocket>();
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(host, error);
    if (error) {
        return false;
    }
    link->stream.next_layer().connect({address, port}, error);
    if (error) {
        return false;
    }
    link->stream.next_layer().set_option(boost::asio::ip::tcp::no_delay(true), error);
    link->stream.set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
        if (!origin.empty()) {
            request.set(boost::beast::http::field::origin, origin);
        }
    }));
    link->stream.handshake(host + ":" + std::to_string(port), target, error);
    if (error) {
        return false;
    }
    link->stream.binary(true);
    link->stream.read_message_max(1 << 24);
    mWebSocket = std::move(link);
    mPeerClosed = false;
    mPending.clear();
    mFrames = protocol::FrameBuffer(1 << 24);
    return true;
}

void TestClient::close() {
    if (mWebSocket) {
        boost::system::error_code ignored;
        mWebSocket->stream.next_layer().close(ignored);
        mWebSocket.reset();
    }
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
}

bool TestClient::sendBytes(const std::vector<uint8_t>& bytes) {
    if (mWebSocket) {
        boost::system::error_code error;
        mWebSocket->stream.write(boost::asio::buffer(bytes), error);
        return !error;
    }
    size_t sent = 0;
    // One send may take only part of the bytes, so the loop goes on from the first unsent one.
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process.
    while (mFd >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(mFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return mFd >= 0;
}

size_t TestClient::fill(std::chrono::steady_clock::time_point deadline, uint8_t* chunk, size_t capacity) {
    if (mWebSocket && !mPeerClosed && mPending.empty()) {
        WebSocket& link = *mWebSocket;
        if (!link.reading) {
            link.reading = true;
            link.stream.async_read(link.incoming, [&link](const boost::system::error_code& error, size_t) {
                link.readError = error;
                link.done = true;
            });
        }
        // The read stays pending across calls until a message comes.
        link.io.restart();
        while (!link.done && link.io.run_one_until(deadline) > 0) {
        }
        if (!link.done) {
            return 0;
        }
        link.reading = link.done = false;
        if (link.readError) {
            mPeerClosed = true;
            return 0;
        }
        const auto* data = static_cast<const uint8_t*>(link.incoming.data().data());
        mPending.assign(data, data + link.incoming.size());
        link.incoming.consume(link.incoming.size());
    }
    if (mWebSocket) {
        // A message larger than the chunk is handed out over several calls: 40000 bytes with a
        // capacity of 16384 go as 16384, 16384 and 7232.
        const size_t size = std::min(capacity, mPending.size());
        std::memcpy(chunk, mPending.data(), size);
        mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(size));
        return size;
    }
    if (mFd < 0 || mPeerClosed) {
        return 0;
    }
    // A deadline already past becomes a poll of 0 ms, which still finds data that has arrived.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{mFd, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) {
        return 0;
    }
    const ssize_t n = ::recv(mFd, chunk, capacity, 0);
    if (n <= 0) {
        mPeerClosed = true;
        return 0;
    }
    return static_cast<size_t>(n);
}

std::optional<std::vector<uint8_t>> TestClient::nextFrame(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<std::vector<uint8_t>> next;
    const auto takeOne = [&](const protocol::FrameView& frame) {
        // The view points at the payload; stepping back over the header makes the copy a whole
        // frame, as typeOf needs. Returning false stops the feed after this one frame.
        const uint8_t* start = frame.payload - protocol::FRAME_HEADER_SIZE;
        next.emplace(start, start + frame.frameSize);
        return false;
    };
    // One read can bring several frames, so those already buffered are tried before waiting for
    // more bytes.
    if (mFrames.feed(nullptr, 0, takeOne) != protocol::DecodeError::NONE) {
        return std::nullopt;
    }
    while (!next) {
        uint8_t chunk[16384];
        const size_t size = fill(deadline, chunk, sizeof chunk);
        if (size == 0 || mFrames.feed(chunk, size, takeOne) != protocol::DecodeError::NONE) {
            break;
        }
    }
    return next;
}

bool TestClient::closedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    uint8_t chunk[16384];
    while (!mPeerClosed) {
        if (fill(deadline, chunk, sizeof chunk) == 0 && std::chrono::steady_clock::now() >= deadline) {
            return mPeerClosed;
        }
    }
    return true;
}

// The reply must be the very next frame: any other type is used up and gives an empty id.
std::string TestClient::hello(const std::string& name, const protocol::Sha256Digest& bankHash) {
    send(protocol::Hello{name, "test", bankHash});
    const auto frame = nextFrame(std::chrono::seconds(5));
    if (!frame || typeOf(*frame) != protocol::MessageType::WELCOME) {
        return {};
    }
    mPlayerId = protocol::decode<protocol::Welcome>(*frame).message.playerId;
    return mPlayerId;
}

protocol::MessageType TestClient::typeOf(const std::vector<uint8_t>& frame) {
    // The type is two bytes, low byte first, at offsets 5 and 6: 0x02 then 0x01 reads as 0x0102. A
    // frame shorter than a header gives the zero value.
    return frame.size() >= protocol::FRAME_HEADER_SIZE
               ? static_cast<protocol::MessageType>(frame[5] | (frame[6] << 8))
               : protocol::MessageType{};
}

} // namespace server
