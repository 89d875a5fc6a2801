#pragma once

#include "app/ClientSession.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace server {

// One client over TCP: reads into the registry's shared buffer (an idle connection holds no read
// buffer), writes from a bounded queue. A client that leaves more than the output cap unread is
// dropped.
class Session : public ClientSession {
public:
    Session(asio::ip::tcp::socket socket, SessionRegistry& registry, uint64_t id, std::string peer);

    void start() override;
    void send(std::vector<uint8_t> frame) override;
    void close() override;

private:
    void waitReadable();
    void readAvailable();
    void writeQueued();
    asio::ip::tcp::socket& socket() override { return mSocket; }
    void dropOutput() override { mQueued.clear(); }

    asio::ip::tcp::socket mSocket;
    std::vector<uint8_t> mQueued;
    std::vector<uint8_t> mWriting;
    bool mWriteInFlight = false;
};

} // namespace server
