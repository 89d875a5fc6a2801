/*
 * Carries frames over one TCP socket per open(). The link holds an Opening, which resolves,
 * connects, then reads continuously while writes go out one at a time. Each asynchronous handler
 * holds a shared pointer to the Opening, so it can outlive the link while it flushes its last
 * bytes. mHandler doubles as the "still in use" flag: end() and fail() clear it, and later
 * completions see that and stop. The state has no lock, so calls belong on the thread that runs
 * the io_context.
 */
#include "TcpTournamentLink.h"

#include "AsioTournamentLoop.h"
#include "TournamentRoutes.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <array>

// One connection attempt and its socket. Its handlers keep it alive; handler is cleared when the
// link closes it, so nothing is reported after that.
class TcpTournamentLink::Opening : public std::enable_shared_from_this<Opening> {
public:
    Opening(asio::io_context& io, Handler& handler)
        : mResolver(io), mSocket(io), mTimer(io), mHandler(&handler) {}

    void start(const std::string& host, uint16_t port) {
        // One deadline covers both resolving and connecting.
        mTimer.expires_after(CONNECT_TIMEOUT);
        mTimer.async_wait([self = shared_from_this()](const asio::error_code& error) {
            // Cancelling the timer arrives here as an error. mConnected is checked as well because
            // the expiry may already be queued when the connection succeeds.
            if (!error && !self->mConnected)
                self->fail("no answer within " + std::to_string(CONNECT_TIMEOUT.count()) + " s");
        });
        mResolver.async_resolve(
            host, std::to_string(port),
            [self = shared_from_this()](const asio::error_code& error,
                                        const asio::ip::tcp::resolver::results_type& endpoints) {
                // Closed while resolving: starting a connect now would open a socket nobody wants.
                if (!self->mHandler)
                    return;
                if (error) {
                    self->fail("cannot find the server: " + error.message());
                    return;
                }
                asio::async_connect(self->mSocket, endpoints,
                                    [self](const asio::error_code& failed, const asio::ip::tcp::endpoint&) {
                                        self->connected(failed);
                                    });
            });
    }

    void send(std::vector<uint8_t> frame) {
        if (!mHandler)
            return;
        // Frames given before the connection stands wait here in order; connected() flushes them.
        mQueued.insert(mQueued.end(), frame.begin(), frame.end());
        if (mConnected)
            flush();
    }

    // The link is done with it: no more reports; what is queued is written, then the socket closes.
    void end() {
        if (!mHandler)
            return;
        // Cleared first, so that completions caused by the closing below report nothing.
        mHandler = nullptr;
        mResolver.cancel();
        // Without a connection the queued bytes cannot be delivered and are dropped; with one and
        // nothing left to write, there is no reason to wait.
        if (!mConnected || (!mWriteInFlight && mQueued.empty())) {
            closeSocket();
            return;
        }
        mCloseWhenFlushed = true;
        // The same timer now limits the flush, so a peer that stops reading cannot hold the socket
        // open beyond CLOSE_GRACE.
        mTimer.expires_after(CLOSE_GRACE);
        mTimer.async_wait([self = shared_from_this()](const asio::error_code& error) {
            if (!error)
                self->closeSocket();
        });
        // With a write in flight this returns at once; that write's completion calls flush()
        // again, which closes the socket when the queue is empty.
        flush();
    }

private:
    void connected(const asio::error_code& error) {
        if (!mHandler)
            return;
        if (error) {
            fail(error.message());
            return;
        }
        // Set before linkOpened(), so a frame sent from inside it, such as the hello, is written
        // right away.
        mConnected = true;
        mTimer.cancel();
        asio::error_code ignored;
        mSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
        mHandler->linkOpened();
        // linkOpened() may have closed the link; read() then returns on the cleared mHandler.
        read();
        flush();
    }

    void read() {
        if (!mHandler)
            return;
        mSocket.async_read_some(asio::buffer(mBuffer), [self = shared_from_this()](
                                                           const asio::error_code& error, size_t size) {
            if (!self->mHandler)
                return;
            if (error) {
                self->fail(error == asio::error::eof ? "the server closed the connection" : error.message());
                return;
            }
            // mBuffer is reused by the next read, which starts after this call, so the handler
            // must copy whatever it wants to keep.
            self->mHandler->linkReceived(self->mBuffer.data(), size);
            self->read();
        });
    }

    void flush() {
        if (mWriteInFlight)
            return;
        if (mQueued.empty()) {
            if (mCloseWhenFlushed)
                closeSocket();
            return;
        }
        // async_write needs its buffer to stay put until it completes. mWriting is left alone
        // meanwhile, and new frames gather in mQueued; everything queued by then goes out in the
        // next write.
        mWriting.swap(mQueued);
        mQueued.clear();
        mWriteInFlight = true;
        asio::async_write(mSocket, asio::buffer(mWriting),
                          [self = shared_from_this()](const asio::error_code& error, size_t) {
                              self->mWriteInFlight = false;
                              self->mWriting.clear();
                              if (error) {
                                  self->fail(error.message());
                                  self->closeSocket();
                                  return;
                              }
                              self->flush();
                          });
    }

    // Reports a failure at most once: mHandler is taken and cleared before anything else. The
    // report comes last because the handler may close or drop the link from inside it. After end()
    // there is no handler, so a failed final write stays silent.
    void fail(const std::string& reason) {
        Handler* handler = mHandler;
        mHandler = nullptr;
        mResolver.cancel();
        mTimer.cancel();
        closeSocket();
        if (handler)
            handler->linkClosed(reason);
    }

    void closeSocket() {
        // Errors are ignored because the socket may never have connected or may be closed already;
        // both calls are then harmless.
        asio::error_code ignored;
        mTimer.cancel();
        mSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        mSocket.close(ignored);
    }

    asio::ip::tcp::resolver mResolver;
    asio::ip::tcp::socket mSocket;
    asio::steady_timer mTimer;
    Handler* mHandler;
    std::array<uint8_t, 4096> mBuffer{};
    std::vector<uint8_t> mQueued;
    std::vector<uint8_t> mWriting;
    bool mConnected = false;
    bool mWriteInFlight = false;
    bool mCloseWhenFlushed = false;
};

TcpTournamentLink::TcpTournamentLink(asio::io_context& io, std::string host, uint16_t port)
    : mIo(io), mHost(std::move(host)), mPort(port) {}

TcpTournamentLink::~TcpTournamentLink() {
    close();
}

void TcpTournamentLink::open(Handler& handler, const protocol::Sha256Digest& /*bankHash*/) {
    close();
    mOpening = std::make_shared<Opening>(mIo, handler);
    mOpening->start(mHost, mPort);
}

void TcpTournamentLink::send(std::vector<uint8_t> frame) {
    if (mOpening)
        mOpening->send(std::move(frame));
}

void TcpTournamentLink::close() {
    if (mOpening) {
        mOpening->end();
        // Drops only the link's share: handlers still pending keep the Opening until its last
        // write or its grace period is over.
        mOpening.reset();
    }
}

TournamentConnection::Route TournamentRoutes::server(const std::string& host, uint16_t port) {
    TournamentConnection::Route route;
    route.loop = [] { return std::make_unique<AsioTournamentLoop>(); };
    route.link = [host, port](TournamentLoop& loop) -> std::unique_ptr<TournamentLink> {
        // A loop without an asio context cannot carry TCP, so the route yields no link.
        if (!loop.io())
            return nullptr;
        return std::make_unique<TcpTournamentLink>(*loop.io(), host, port);
    };
    return route;
}
