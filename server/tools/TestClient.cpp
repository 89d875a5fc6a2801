#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/ServerMessages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace server {

TestClient::~TestClient() {
    close();
}

TestClient::TestClient(TestClient&& other) noexcept {
    *this = std::move(other);
}

TestClient& TestClient::operator=(TestClient&& other) noexcept {
    if (this != &other) {
        close();
        mFd = other.mFd;
        mBuffer = std::move(other.mBuffer);
        mPlayerId = std::move(other.mPlayerId);
        mPeerClosed = other.mPeerClosed;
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
    if (receiveBuffer > 0) {
        ::setsockopt(mFd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    const int one = 1;
    ::setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        ::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    mPeerClosed = false;
    mBuffer.clear();
    return true;
}

void TestClient::close() {
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
}

bool TestClient::sendBytes(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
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

bool TestClient::fill(std::chrono::steady_clock::time_point deadline) {
    if (mFd < 0 || mPeerClosed) {
        return false;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{mFd, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) {
        return false;
    }
    uint8_t chunk[16384];
    const ssize_t n = ::recv(mFd, chunk, sizeof chunk, 0);
    if (n <= 0) {
        mPeerClosed = true;
        return false;
    }
    mBuffer.insert(mBuffer.end(), chunk, chunk + n);
    return true;
}

std::optional<std::vector<uint8_t>> TestClient::nextFrame(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const protocol::FrameView view = protocol::parseFrame(mBuffer.data(), mBuffer.size(), 1 << 24);
        if (view.status == protocol::FrameView::Status::FRAME) {
            std::vector<uint8_t> frame(mBuffer.begin(),
                                       mBuffer.begin() + static_cast<std::ptrdiff_t>(view.frameSize));
            mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(view.frameSize));
            return frame;
        }
        if (view.status == protocol::FrameView::Status::ERROR || !fill(deadline)) {
            return std::nullopt;
        }
    }
}

bool TestClient::closedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!mPeerClosed) {
        if (!fill(deadline)) {
            if (std::chrono::steady_clock::now() >= deadline && !mPeerClosed) {
                return false;
            }
        }
        mBuffer.clear();
    }
    return true;
}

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
    return frame.size() >= protocol::FRAME_HEADER_SIZE
               ? static_cast<protocol::MessageType>(frame[5] | (frame[6] << 8))
               : protocol::MessageType{};
}

} // namespace server
