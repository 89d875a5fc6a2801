#include "app/Acceptor.h"

#include "service/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace server {

Acceptor::Acceptor(asio::io_context& io, std::string what)
    : mAcceptor(io), mRetryTimer(io), mWhat(std::move(what)) {}

bool Acceptor::open(const std::string& host, uint16_t port, Handler handler) {
    mHandler = std::move(handler);
    asio::error_code error;
    const auto address = asio::ip::make_address(host, error);
    if (error) {
        Log::write(LogLevel::ERROR, "bad " + mWhat + " address " + host + ": " + error.message());
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(address, port);
    mAcceptor.open(endpoint.protocol(), error);
    if (!error) {
        mAcceptor.set_option(asio::socket_base::reuse_address(true), error);
        mAcceptor.bind(endpoint, error);
    }
    if (!error) {
        mAcceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        Log::write(LogLevel::ERROR, "cannot listen for " + mWhat + " on " + host + ":" +
                                        std::to_string(port) + ": " + error.message());
        return false;
    }
    holdReserve();
    accept();
    return true;
}

void Acceptor::holdReserve() {
    if (mReserve < 0) {
        mReserve = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
}

bool Acceptor::refuseOnReserve() {
    if (mReserve < 0) {
        return false;
    }
    ::close(mReserve);
    mReserve = -1;
    asio::error_code error;
    asio::ip::tcp::socket socket(mAcceptor.get_executor());
    mAcceptor.non_blocking(true, error);
    mAcceptor.accept(socket, error);
    mAcceptor.non_blocking(false, error);
    const bool taken = socket.is_open();
    if (taken) {
        ++mRefusedOut;
        if (mRefuser) {
            mRefuser(socket);
        }
        socket.close(error);
    }
    holdReserve();
    const auto now = std::chrono::steady_clock::now();
    if (now - mLastOutLog >= std::chrono::seconds(10)) {
        mLastOutLog = now;
        Log::write(LogLevel::WARN, mWhat + ": out of descriptors; " + std::to_string(mRefusedOut) +
                                       " connections refused as full so far");
    }
    return taken;
}

uint16_t Acceptor::port() const {
    asio::error_code error;
    return mAcceptor.local_endpoint(error).port();
}

void Acceptor::close() {
    mClosed = true;
    if (mReserve >= 0) {
        ::close(mReserve);
        mReserve = -1;
    }
    asio::error_code ignored;
    mAcceptor.close(ignored);
    mRetryTimer.cancel();
}

void Acceptor::accept() {
    mAcceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (mClosed) {
            return;
        }
        if (error == asio::error::no_descriptors || error.value() == ENFILE) {
            if (refuseOnReserve()) {
                accept(); // there may be more waiting
                return;
            }
        }
        if (error) {
            const auto now = std::chrono::steady_clock::now();
            if (now - mLastOutLog >= std::chrono::seconds(10)) {
                mLastOutLog = now;
                Log::write(LogLevel::WARN, mWhat + ": accept failed: " + error.message());
            }
            mRetryTimer.expires_after(std::chrono::milliseconds(100));
            mRetryTimer.async_wait([this](const asio::error_code& e) {
                if (!e && !mClosed) {
                    accept();
                }
            });
            return;
        }
        mHandler(std::move(socket));
        accept();
    });
}

std::string Acceptor::describePeer(const asio::ip::tcp::socket& socket) {
    asio::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    return error ? "unknown" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

} // namespace server
