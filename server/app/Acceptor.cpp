#include "app/Acceptor.h"

#include "service/Log.h"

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
    accept();
    return true;
}

uint16_t Acceptor::port() const {
    asio::error_code error;
    return mAcceptor.local_endpoint(error).port();
}

void Acceptor::close() {
    mClosed = true;
    asio::error_code ignored;
    mAcceptor.close(ignored);
    mRetryTimer.cancel();
}

void Acceptor::accept() {
    mAcceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (mClosed) {
            return;
        }
        if (error) {
            Log::write(LogLevel::WARN, mWhat + ": accept failed: " + error.message());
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
