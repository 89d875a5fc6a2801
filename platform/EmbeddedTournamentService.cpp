#include "EmbeddedTournamentService.h"

#include "EngineTournamentLoop.h"
#include "TournamentLoop.h"
#include "TournamentRoutes.h"

#include "service/Connection.h"
#include "service/Log.h"
#include "service/Service.h"
#include "service/Timers.h"

// The service's timers on the client's loop, so both sides keep one clock.
class EmbeddedTournamentService::LoopTimers : public server::Timers {
public:
    explicit LoopTimers(TournamentLoop& loop) : mLoop(loop) {}
    server::TimePoint now() const override { return mLoop.now(); }
    server::TimerId after(server::Duration delay, std::function<void()> callback) override {
        return mLoop.after(delay, std::move(callback));
    }
    void cancel(server::TimerId id) override { mLoop.cancel(id); }

private:
    TournamentLoop& mLoop;
};

// One connection to the service. The service calls it as its transport; everything it passes on
// goes through the loop, so the client is never called from inside the service's own code and the
// other way round.
class EmbeddedTournamentService::Opening : public server::Connection::Transport,
                                           public std::enable_shared_from_this<Opening> {
public:
    Opening(TournamentLoop& loop, Handler& handler) : mLoop(loop), mHandler(&handler) {}

    void connect(server::Service& service) {
        mConnection = std::make_unique<server::Connection>(service, *this, "embedded");
        mLoop.post([self = shared_from_this()] {
            if (self->mHandler)
                self->mHandler->linkOpened();
        });
    }

    // From the client.
    void deliver(std::vector<uint8_t> frame) {
        mLoop.post([self = shared_from_this(), frame = std::move(frame)] {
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
        mLoop.post([self = shared_from_this(), frame = std::move(frame)] {
            if (self->mHandler)
                self->mHandler->linkReceived(frame.data(), frame.size());
        });
    }

    void close() override {
        mLoop.post([self = shared_from_this()] {
            Handler* handler = self->mHandler;
            if (!handler)
                return;
            self->end();
            handler->linkClosed("the service closed the connection");
        });
    }

private:
    TournamentLoop& mLoop;
    Handler* mHandler;
    std::unique_ptr<server::Connection> mConnection;
};

EmbeddedTournamentService::EmbeddedTournamentService(TournamentLoop& loop, server::ServiceConfig config)
    : mLoop(loop), mConfig(std::move(config)) {
    // Its lines would go to standard error beside the game's log; only trouble is worth that.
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

TournamentConnection::Route TournamentRoutes::embedded(std::chrono::milliseconds botWait,
                                                       std::chrono::seconds length) {
    TournamentConnection::Route route;
    route.loop = [] { return std::make_unique<EngineTournamentLoop>(); };
    route.link = [botWait, length](TournamentLoop& loop) {
        server::ServiceConfig config = EmbeddedTournamentService::defaultConfig();
        config.botWait = botWait;
        if (length.count() > 0)
            config.tournamentLength = length;
        return std::make_unique<EmbeddedTournamentService>(loop, config);
    };
    return route;
}

void EmbeddedTournamentService::open(Handler& handler, const protocol::Sha256Digest& bankHash) {
    close();
    if (!mService) {
        mConfig.bankHash = bankHash;
        mTimers = std::make_unique<LoopTimers>(mLoop);
        mService = std::make_unique<server::Service>(mConfig, *mTimers);
    }
    mOpening = std::make_shared<Opening>(mLoop, handler);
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
