#include "EmbeddedTournamentService.h"

#include "service/AsioTimers.h"
#include "service/Connection.h"
#include "service/Log.h"
#include "service/Service.h"

#include <asio/io_context.hpp>
#include <asio/post.hpp>

// One connection to the service. The service calls it as its transport; everything it passes on
// goes through the io_context, so the client is never called from inside the service's own code
// and the other way round.
class EmbeddedTournamentService::Opening : public server::Connection::Transport,
                                           public std::enable_shared_from_this<Opening> {
public:
    Opening(asio::io_context& io, Handler& handler) : mIo(io), mHandler(&handler) {}

    void connect(server::Service& service) {
        mConnection = std::make_unique<server::Connection>(service, *this, "embedded");
        asio::post(mIo, [self = shared_from_this()] {
            if (self->mHandler)
                self->mHandler->linkOpened();
        });
    }

    // From the client.
    void deliver(std::vector<uint8_t> frame) {
        asio::post(mIo, [self = shared_from_this(), frame = std::move(frame)] {
            if (self->mHandler && self->mConnection)
                self->mConnection->receive(frame.data(), frame.size());
        });
    }

    // The player leaves: the service forgets the connection (a forfeit mid-game).
    void end() {
        mHandler = nullptr;
        mConnection.reset();
    }

    // From the service.
    void send(std::vector<uint8_t> frame) override {
        asio::post(mIo, [self = shared_from_this(), frame = std::move(frame)] {
            if (self->mHandler)
                self->mHandler->linkReceived(frame.data(), frame.size());
        });
    }

    void close() override {
        asio::post(mIo, [self = shared_from_this()] {
            Handler* handler = self->mHandler;
            if (!handler)
                return;
            self->end();
            handler->linkClosed("the service closed the connection");
        });
    }

private:
    asio::io_context& mIo;
    Handler* mHandler;
    std::unique_ptr<server::Connection> mConnection;
};

EmbeddedTournamentService::EmbeddedTournamentService(asio::io_context& io, server::ServiceConfig config)
    : mIo(io), mConfig(std::move(config)) {
    // Its lines would go to standard error beside the game's log, from another thread; only
    // trouble is worth that.
    if (server::Log::enabled(server::LogLevel::INFO))
        server::Log::setLevel(server::LogLevel::WARN);
}

EmbeddedTournamentService::~EmbeddedTournamentService() {
    close();
    mService.reset();
    mTimers.reset();
}

server::ServiceConfig EmbeddedTournamentService::defaultConfig() {
    server::ServiceConfig config;
    config.serverId = "embedded";
    config.dbPath = ":memory:";
    return config;
}

void EmbeddedTournamentService::open(Handler& handler, const protocol::Sha256Digest& bankHash) {
    close();
    if (!mService) {
        mConfig.bankHash = bankHash;
        mTimers = std::make_unique<server::AsioTimers>(mIo);
        mService = std::make_unique<server::Service>(mConfig, *mTimers);
    }
    mOpening = std::make_shared<Opening>(mIo, handler);
    mOpening->connect(*mService);
}

void EmbeddedTournamentService::send(std::vector<uint8_t> frame) {
    if (mOpening)
        mOpening->deliver(std::move(frame));
}

void EmbeddedTournamentService::close() {
    if (mOpening) {
        mOpening->end();
        mOpening.reset();
    }
}
