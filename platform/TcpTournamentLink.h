#pragma once

#include "TournamentLink.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace asio {
class io_context;
}

// The link to a tournament server over TCP: resolve, connect (given up after CONNECT_TIMEOUT),
// then frames both ways. A closed link still writes out what it was given, for a moment.
class TcpTournamentLink : public TournamentLink {
public:
    static constexpr std::chrono::seconds CONNECT_TIMEOUT{5};
    static constexpr std::chrono::seconds CLOSE_GRACE{2};

    TcpTournamentLink(asio::io_context& io, std::string host, uint16_t port);
    ~TcpTournamentLink() override;
    TcpTournamentLink(const TcpTournamentLink&) = delete;
    TcpTournamentLink& operator=(const TcpTournamentLink&) = delete;

    void open(Handler& handler, const protocol::Sha256Digest& bankHash) override;
    void send(std::vector<uint8_t> frame) override;
    void close() override;
    std::string describe() const override { return mHost + ":" + std::to_string(mPort); }

private:
    class Opening;

    asio::io_context& mIo;
    std::string mHost;
    uint16_t mPort;
    std::shared_ptr<Opening> mOpening;
};
