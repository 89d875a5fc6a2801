#pragma once

#include "app/Net.h"
#include "service/Connection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace server {

class SessionRegistry;

enum class TransportKind : uint8_t { TCP, WEBSOCKET };

// One client of the process, whatever carries its frames: owns its Connection, applies the idle
// and read time-outs and the drain, ends a refused client that does not take its answer, and
// leaves the registry when it ends. Subclasses move the bytes.
class ClientSession : public std::enable_shared_from_this<ClientSession>, public Connection::Transport {
public:
    ClientSession(SessionRegistry& registry, uint64_t id, TransportKind kind, std::string peer);
    ~ClientSession() override;

    virtual void start() = 0;
    // Ends the session from a later turn of the loop, without waiting for output (this may be
    // called from inside a tournament's delivery).
    void abort(const std::string& reason);
    void sweep(TimePoint now);

    Connection& connection() { return *mConnection; }
    uint64_t id() const { return mId; }
    TransportKind kind() const { return mKind; }

protected:
    // A session still in its transport's own handshake (nothing reaches the Connection yet).
    virtual bool handshaking() const { return false; }
    virtual asio::ip::tcp::socket& socket() = 0;
    // Frees what is queued for the client; the session has ended.
    virtual void dropOutput() = 0;
    // Closes the socket and ends the session now.
    void finish();
    // Bytes read from the client, handed to the connection.
    void deliver(const uint8_t* data, size_t size);
    // For the relay latency: a frame queued now, the queue handed to the socket, its write done.
    void noteQueued(const std::vector<uint8_t>& frame);
    void noteWriteStarted();
    void noteWriteDone();
    // Marks the session closing once its output is written; false when it already was.
    bool beginClose();

    template <typename Self> std::shared_ptr<Self> self() {
        return std::static_pointer_cast<Self>(shared_from_this());
    }

    SessionRegistry& mRegistry;
    std::unique_ptr<Connection> mConnection;
    std::string mAbortReason;
    bool mCloseWhenFlushed = false;
    bool mFinished = false;

private:
    uint64_t mId;
    TransportKind mKind;
    TimePoint mOpenedAt;
    TimePoint mClosingSince{};
    TimePoint mRelayQueuedAt{};
    TimePoint mRelayWritingAt{};
};

} // namespace server
