#pragma once

#include "service/Connection.h"

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace server {

class Listener;

// One client socket: reads into the listener's shared buffer (an idle connection holds no read
// buffer), writes from a bounded queue, and hands the bytes to its Connection. A client that
// leaves more than the output cap unread is dropped.
class Session : public std::enable_shared_from_this<Session>, public Connection::Transport {
public:
    Session(asio::ip::tcp::socket socket, Listener& listener, uint64_t id, std::string peer);
    ~Session() override;

    void start();
    void send(std::vector<uint8_t> frame) override;
    void close() override;
    // Applies the idle and read time-outs, and ends a refused client that does not take its answer.
    void sweep(TimePoint now);
    // Ends the session now, without waiting for output.
    void abort(const std::string& reason);
    Connection& connection() { return *mConnection; }

private:
    void waitReadable();
    void readAvailable();
    void writeQueued();
    void finish();

    asio::ip::tcp::socket mSocket;
    Listener& mListener;
    uint64_t mId;
    std::unique_ptr<Connection> mConnection;
    std::vector<uint8_t> mQueued;
    std::vector<uint8_t> mWriting;
    bool mWriteInFlight = false;
    bool mCloseWhenFlushed = false;
    bool mFinished = false;
    TimePoint mClosingSince{};
    std::string mAbortReason;
};

} // namespace server
