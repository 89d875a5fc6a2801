/*
 * Speaks HTTP and WebSocket by hand over one IPv4 loopback socket. Received bytes gather in mInput
 * through readMore, the one place that reads the socket; readHead and readServerFrame cut finished
 * pieces off its front, so bytes that arrive right behind a head are kept for the next frame. A
 * probe must be connected before it sends or reads, and get runs a whole exchange on a probe of
 * its own.
 */
#include "HttpProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

HttpProbe::~HttpProbe() {
    if (mFd >= 0) {
        ::close(mFd);
    }
}

bool HttpProbe::connect(uint16_t port) {
    mFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return mFd >= 0 && ::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool HttpProbe::send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
        // to a closed connection into an error instead of a SIGPIPE that would kill the test.
        const ssize_t n = ::send(mFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool HttpProbe::readMore(std::chrono::steady_clock::time_point deadline) {
    if (mClosed) {
        return false;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{mFd, POLLIN, 0};
    // A deadline already past gives a negative time, which poll would take as "wait for ever".
    // Clamped to 0, it still picks up bytes that have arrived.
    if (::poll(&waiting, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) {
        return false;
    }
    char chunk[4096];
    const ssize_t n = ::recv(mFd, chunk, sizeof chunk, 0);
    // Zero is the peer's orderly close and a negative result an error such as a reset; both count
    // as closed.
    if (n <= 0) {
        mClosed = true;
        return false;
    }
    mInput.append(chunk, static_cast<size_t>(n));
    return true;
}

std::string HttpProbe::readHead(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    size_t end = std::string::npos;
    while ((end = mInput.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore(deadline)) {
            return {};
        }
    }
    std::string head = mInput.substr(0, end + 4);
    mInput.erase(0, end + 4);
    return head;
}

std::string HttpProbe::readServerFrame(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The low seven bits of the second byte are the payload's length: for 0x05 this waits until 2
    // + 5 = 7 bytes are there.
    while (mInput.size() < 2 || mInput.size() < 2 + static_cast<size_t>(mInput[1] & 0x7f)) {
        if (!readMore(deadline)) {
            return {};
        }
    }
    const size_t size = static_cast<size_t>(mInput[1] & 0x7f);
    std::string payload = mInput.substr(2, size);
    mInput.erase(0, 2 + size);
    return payload;
}

bool HttpProbe::closedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!mClosed && std::chrono::steady_clock::now() < deadline) {
        readMore(deadline);
    }
    return mClosed;
}

HttpProbe::Response HttpProbe::get(uint16_t port, const std::string& path, const std::string& headers) {
    HttpProbe probe;
    if (!probe.connect(port) ||
        !probe.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers +
                    "\r\n")) {
        return {};
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The request asks for "Connection: close", so the server's close marks the end of the body.
    while (probe.readMore(deadline)) {
    }
    const size_t space = probe.mInput.find(' ');
    const size_t bodyAt = probe.mInput.find("\r\n\r\n");
    if (space == std::string::npos || bodyAt == std::string::npos) {
        return {};
    }
    // In "HTTP/1.1 200 OK" the first space is at 8, so the status is read from 9. The head keeps
    // its last line break, which header() needs to find the end of the last value.
    return {std::stoi(probe.mInput.substr(space + 1, 3)), probe.mInput.substr(0, bodyAt + 2),
            probe.mInput.substr(bodyAt + 4)};
}

std::string HttpProbe::Response::header(const std::string& name) const {
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // The leading line break ties the name to the start of a line, so "type" does not match inside
    // "Content-Type:".
    const std::string wanted = "\r\n" + lower(name) + ":";
    const std::string lowered = lower(head);
    const size_t at = lowered.find(wanted);
    if (at == std::string::npos) {
        return {};
    }
    const size_t from = head.find_first_not_of(' ', at + wanted.size());
    return head.substr(from, head.find("\r\n", from) - from);
}

std::string HttpProbe::upgradeRequest(const std::string& origin) {
    return "GET /play HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: " +
           origin + "\r\n\r\n";
}

std::string HttpProbe::clientFrame(uint8_t opcode, const std::string& payload, bool masked) {
    std::string frame;
    frame += static_cast<char>(0x80 | opcode);
    frame += static_cast<char>((masked ? 0x80 : 0) | payload.size());
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    if (masked) {
        frame.append(mask, 4);
    }
    for (size_t i = 0; i < payload.size(); ++i) {
        frame += masked ? static_cast<char>(payload[i] ^ mask[i % 4]) : payload[i];
    }
    return frame;
}
