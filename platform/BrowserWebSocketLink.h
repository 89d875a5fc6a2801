#pragma once

#include "TournamentLink.h"
#include "TournamentLoop.h"

#include <chrono>
#include <memory>
#include <string>

// The browser build's link to a tournament server: the browser's own WebSocket (ws:// or wss://,
// through emscripten's WebSocket API), one binary message per frame, on the game's main loop.
// Each opening is a new socket; one not open within CONNECT_TIMEOUT is given up.
class BrowserWebSocketLink : public TournamentLink {
public:
    static constexpr std::chrono::seconds CONNECT_TIMEOUT{5};

    BrowserWebSocketLink(TournamentLoop& loop, std::string url);
    ~BrowserWebSocketLink() override;
    BrowserWebSocketLink(const BrowserWebSocketLink&) = delete;
    BrowserWebSocketLink& operator=(const BrowserWebSocketLink&) = delete;

    void open(Handler& handler, const protocol::Sha256Digest& bankHash) override;
    void send(std::vector<uint8_t> frame) override;
    void close() override;
    std::string describe() const override { return mUrl; }

    struct Opening;

private:
    TournamentLoop& mLoop;
    std::string mUrl;
    std::shared_ptr<Opening> mOpening;
};
