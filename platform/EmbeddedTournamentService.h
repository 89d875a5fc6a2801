#pragma once

#include "TournamentLink.h"

#include "service/ServiceConfig.h"

#include <memory>

class TournamentLoop;
namespace server {
class Service;
} // namespace server

// The tournament service run inside the game, on the client's loop and its clock: the server's own
// lobby, tournaments and recorded bots, reached through an in-memory link instead of a socket, so
// versus play works with nothing else running. On the game's main loop it needs no thread, and in a
// headless run its tournaments keep the virtual clock. Each opening is one connection to it;
// closing it is the player leaving. Frames go both ways through the loop's queue, never in a call
// that is still inside the other side.
class EmbeddedTournamentService : public TournamentLink {
public:
    // config: what the service runs with; its bank hash is taken from the first opening.
    EmbeddedTournamentService(TournamentLoop& loop, server::ServiceConfig config);
    // On the loop: the connection, then the service with its tournaments and bots.
    ~EmbeddedTournamentService() override;
    EmbeddedTournamentService(const EmbeddedTournamentService&) = delete;
    EmbeddedTournamentService& operator=(const EmbeddedTournamentService&) = delete;

    void open(Handler& handler, const protocol::Sha256Digest& bankHash) override;
    void send(std::vector<uint8_t> frame) override;
    void close() override;
    std::string describe() const override { return "the game's own tournament service"; }

    // Recommended settings: no file written, the built-in recording for the bot.
    static server::ServiceConfig defaultConfig();

private:
    class Opening;
    class LoopTimers;

    TournamentLoop& mLoop;
    server::ServiceConfig mConfig;
    std::unique_ptr<LoopTimers> mTimers;
    std::unique_ptr<server::Service> mService;
    std::shared_ptr<Opening> mOpening;
};
