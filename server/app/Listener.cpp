#include "app/Listener.h"

#include "app/Session.h"
#include "protocol/Codec.h"
#include "protocol/ServerMessages.h"
#include "service/Log.h"

namespace server {

namespace {

constexpr auto SWEEP_INTERVAL = std::chrono::milliseconds(500);
constexpr auto STOP_GRACE = std::chrono::seconds(3);

std::string describePeer(const asio::ip::tcp::socket& socket) {
    asio::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    return error ? "unknown" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

} // namespace

Listener::Listener(asio::io_context& io, Service& service, const ServerOptions& options)
    : mIo(io), mService(service), mOptions(options), mAcceptor(io), mSweepTimer(io), mRetryTimer(io),
      mStopTimer(io) {}

bool Listener::open() {
    asio::error_code error;
    const auto address = asio::ip::make_address(mOptions.listenHost, error);
    if (error) {
        Log::write(LogLevel::ERROR, "bad listen address " + mOptions.listenHost + ": " + error.message());
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(address, mOptions.listenPort);
    mAcceptor.open(endpoint.protocol(), error);
    if (!error) {
        mAcceptor.set_option(asio::socket_base::reuse_address(true), error);
        mAcceptor.bind(endpoint, error);
    }
    if (!error) {
        mAcceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        Log::write(LogLevel::ERROR, "cannot listen on " + mOptions.listenHost + ":" +
                                        std::to_string(mOptions.listenPort) + ": " + error.message());
        return false;
    }
    accept();
    scheduleSweep();
    return true;
}

uint16_t Listener::port() const {
    asio::error_code error;
    return mAcceptor.local_endpoint(error).port();
}

void Listener::accept() {
    mAcceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (mStopping) {
            return;
        }
        if (error) {
            // Out of descriptors, most likely: wait a little rather than spin.
            Log::write(LogLevel::WARN, "accept failed: " + error.message());
            mRetryTimer.expires_after(std::chrono::milliseconds(100));
            mRetryTimer.async_wait([this](const asio::error_code& e) {
                if (!e && !mStopping) {
                    accept();
                }
            });
            return;
        }
        if (mSessions.size() >= mOptions.maxConnections) {
            refuseFull(socket);
        } else {
            const uint64_t id = mNextSession++;
            std::string peer = describePeer(socket);
            auto session = std::make_shared<Session>(std::move(socket), *this, id, std::move(peer));
            mSessions.emplace(id, session);
            session->start();
        }
        accept();
    });
}

void Listener::refuseFull(asio::ip::tcp::socket& socket) {
    ++mRefusedFull;
    const auto refusal = protocol::encode(protocol::Refused{protocol::ErrorCode::SERVER_FULL, "server full"});
    asio::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(refusal), ignored);
    socket.close(ignored);
    const TimePoint now = Clock::now();
    if (now - mLastFullLog >= std::chrono::seconds(1)) {
        mLastFullLog = now;
        Log::write(LogLevel::WARN, "connection cap of " + std::to_string(mOptions.maxConnections) +
                                       " reached; " + std::to_string(mRefusedFull) +
                                       " connections refused so far");
    }
}

void Listener::scheduleSweep() {
    mSweepTimer.expires_after(SWEEP_INTERVAL);
    mSweepTimer.async_wait([this](const asio::error_code& error) {
        if (error) {
            return;
        }
        const TimePoint now = Clock::now();
        std::vector<std::shared_ptr<Session>> sessions;
        sessions.reserve(mSessions.size());
        for (auto& [id, session] : mSessions) {
            sessions.push_back(session);
        }
        for (auto& session : sessions) {
            session->sweep(now);
        }
        scheduleSweep();
    });
}

void Listener::sessionEnded(uint64_t id) {
    mSessions.erase(id);
    checkStopped();
}

void Listener::stop(std::function<void()> done) {
    if (mStopping) {
        return;
    }
    mStopping = true;
    mStopped = std::move(done);
    asio::error_code ignored;
    mAcceptor.close(ignored);
    mRetryTimer.cancel();
    Log::write(LogLevel::INFO, "stopping: " + std::to_string(mSessions.size()) + " connections, " +
                                   std::to_string(mService.lobby().tournamentCount()) + " tournaments");
    mService.stop();
    std::vector<std::shared_ptr<Session>> sessions;
    for (auto& [id, session] : mSessions) {
        sessions.push_back(session);
    }
    for (auto& session : sessions) {
        session->connection().refuse(protocol::ErrorCode::SHUTTING_DOWN, "the server is stopping");
    }
    mStopTimer.expires_after(STOP_GRACE);
    mStopTimer.async_wait([this](const asio::error_code& error) {
        if (!error) {
            for (auto& [id, session] : std::unordered_map(mSessions)) {
                session->abort("server stopped");
            }
        }
    });
    checkStopped();
}

void Listener::checkStopped() {
    if (mStopping && mSessions.empty() && mStopped) {
        mSweepTimer.cancel();
        mStopTimer.cancel();
        auto done = std::move(mStopped);
        mStopped = nullptr;
        done();
    }
}

} // namespace server
