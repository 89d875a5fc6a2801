#include "RemoteLeaderboards.h"

#include "protocol/BankContentHash.h"
#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/HostPort.h"
#include "protocol/ServerMessages.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>

namespace {

constexpr const char* CLIENT_VERSION = "quillory-desktop";

// Runs function on the main thread, unless the owner is gone by then.
void onMainThread(const std::weak_ptr<bool>& alive, std::function<void()> function) {
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->performFunctionInMainThread([alive, function = std::move(function)] {
        if (alive.lock())
            function();
    });
}

} // namespace

// One connection to the server: connect with a time-out, hello, then whole frames both ways.
class RemoteLeaderboards::Connection {
public:
    ~Connection() {
        if (mSocket >= 0)
            ::close(mSocket);
    }

    bool open(const std::string& address, const protocol::Sha256Digest& bankHash, const std::string& player) {
        const std::optional<protocol::HostPort> where = protocol::parseHostPort(address);
        if (!where || where->port == 0)
            return fail("address is not HOST:PORT");
        const std::string& host = where->host;
        const std::string port = std::to_string(where->port);
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
            return fail("cannot resolve the address");
        bool connected = false;
        for (addrinfo* candidate = found; candidate && !connected; candidate = candidate->ai_next)
            connected = connectTo(*candidate);
        freeaddrinfo(found);
        if (!connected)
            return fail("cannot connect");
        if (!send(protocol::encode(protocol::Hello{player, CLIENT_VERSION, bankHash})))
            return false;
        return receive<protocol::Welcome>().has_value();
    }

    bool send(const std::vector<uint8_t>& frame) {
        size_t sent = 0;
        while (sent < frame.size()) {
            const ssize_t n = ::send(mSocket, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return fail("the connection broke while sending");
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // The next frame, which must be an Answer; REFUSED and ERROR are logged.
    template <class Answer> std::optional<Answer> receive() {
        for (;;) {
            const protocol::FrameView frame = protocol::parseFrame(mBuffer.data(), mBuffer.size());
            if (frame.status == protocol::FrameView::Status::ERROR) {
                fail("the server's bytes are no frame");
                return std::nullopt;
            }
            if (frame.status == protocol::FrameView::Status::FRAME) {
                std::optional<Answer> answer = interpret<Answer>(frame);
                mBuffer.erase(mBuffer.begin(),
                              mBuffer.begin() + static_cast<std::ptrdiff_t>(frame.frameSize));
                return answer;
            }
            if (!readMore())
                return std::nullopt;
        }
    }

private:
    template <class Answer> std::optional<Answer> interpret(const protocol::FrameView& frame) {
        if (auto answer = protocol::decode<Answer>(frame); answer.ok())
            return answer.message;
        if (auto refused = protocol::decode<protocol::Refused>(frame); refused.ok())
            fail("refused: " + refused.message.message);
        else if (auto error = protocol::decode<protocol::Error>(frame); error.ok())
            fail("error: " + error.message.message);
        else
            fail("an answer of the wrong kind");
        return std::nullopt;
    }

    bool connectTo(const addrinfo& candidate) {
        const int fd =
            ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC, candidate.ai_protocol);
        if (fd < 0)
            return false;
        const int flags = fcntl(fd, F_GETFL, 0);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int rc = ::connect(fd, candidate.ai_addr, candidate.ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd waiting{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            rc = poll(&waiting, 1, TIMEOUT_MS) == 1 &&
                         getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0
                     ? 0
                     : -1;
        }
        if (rc != 0) {
            ::close(fd);
            return false;
        }
        fcntl(fd, F_SETFL, flags);
        timeval timeout{TIMEOUT_MS / 1000, (TIMEOUT_MS % 1000) * 1000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        mSocket = fd;
        return true;
    }

    bool readMore() {
        uint8_t chunk[4096];
        const ssize_t n = ::recv(mSocket, chunk, sizeof chunk, 0);
        if (n <= 0)
            return fail(n == 0 ? "the server closed the connection" : "no answer in time");
        mBuffer.insert(mBuffer.end(), chunk, chunk + n);
        return true;
    }

    static bool fail(const std::string& why) {
        engine::log("Leaderboard server: %s", why.c_str());
        return false;
    }

    int mSocket = -1;
    std::vector<uint8_t> mBuffer;
};

RemoteLeaderboards::RemoteLeaderboards(std::string address, std::string bankDatabase)
    : mAddress(std::move(address)), mBankDatabase(std::move(bankDatabase)) {
    mWorker = std::thread([this] { run(); });
}

RemoteLeaderboards::~RemoteLeaderboards() {
    *mAlive = false;
    mAlive.reset();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        mJobs.clear();
    }
    mWake.notify_all();
    mWorker.join();
}

void RemoteLeaderboards::enqueue(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mJobs.push_back(std::move(job));
    }
    mWake.notify_one();
}

void RemoteLeaderboards::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mBusy = false;
            mIdle.notify_all();
            mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
            if (mStopping)
                return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
            mBusy = true;
        }
        job();
    }
}

void RemoteLeaderboards::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mMutex);
    mIdle.wait(lock, [this] { return mJobs.empty() && !mBusy; });
}

namespace {

std::optional<protocol::Sha256Digest> bankHashOf(const std::string& path) {
    std::string error;
    const auto hash = protocol::BankContentHash::cachedOf(path, &error);
    if (!hash)
        engine::log("Leaderboard server: no bank hash of %s: %s", path.c_str(), error.c_str());
    return hash;
}

} // namespace

void RemoteLeaderboards::submit(const std::string& player, const std::string& leaderboard, int64_t score) {
    enqueue([this, player, leaderboard, score] {
        const auto hash = bankHashOf(mBankDatabase);
        Connection connection;
        if (hash && connection.open(mAddress, *hash, player))
            connection.send(protocol::encode(protocol::SubmitLeaderboardScore{leaderboard, score}));
    });
}

void RemoteLeaderboards::query(const std::string& player, const std::string& leaderboard, TopCallback onTop) {
    std::weak_ptr<bool> alive = mAlive;
    enqueue([this, player, leaderboard, onTop = std::move(onTop), alive] {
        const auto hash = bankHashOf(mBankDatabase);
        Connection connection;
        std::optional<protocol::LeaderboardTop> top;
        if (hash && connection.open(mAddress, *hash, player) &&
            connection.send(protocol::encode(protocol::QueryLeaderboard{leaderboard})))
            top = connection.receive<protocol::LeaderboardTop>();
        std::vector<Entry> entries;
        if (top) {
            for (const protocol::LeaderboardEntry& entry : top->entries)
                entries.push_back({entry.playerName, entry.score});
        }
        const bool ok = top.has_value();
        onMainThread(alive, [onTop, ok, entries] { onTop(ok, entries); });
    });
}
