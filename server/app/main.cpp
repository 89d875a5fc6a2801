// quillory-server: the tournament service over TCP and WebSocket.

#include "app/Listener.h"
#include "app/Metrics.h"
#include "app/MetricsEndpoint.h"
#include "app/Net.h"
#include "app/ServerOptions.h"
#include "app/SessionRegistry.h"
#include "app/WebSocketListener.h"
#include "protocol/BankContentHash.h"
#include "service/Log.h"
#include "service/Service.h"
#ifdef QUILLORY_HAVE_HIREDIS
#include "app/RedisCluster.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>

using namespace server;

namespace {

// Beside the program in a build tree, or where the package installs the game's resources.
std::string defaultWordDb() {
    // The link names the running program, so the lookup does not depend on the working directory;
    // if it cannot be read, the current folder is used.
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::path(".") : exe.parent_path();
    const auto built = folder / "resources" / "Quillory4.mp3";
    const auto installed = folder / ".." / "share" / "quillory" / "Quillory4.mp3";
    // The build tree wins when both files exist, and also when neither does, so a later error
    // message names that path.
    return (std::filesystem::exists(built, error) || !std::filesystem::exists(installed, error) ? built
                                                                                                : installed)
        .lexically_normal()
        .string();
}

std::string randomServerId() {
    std::random_device random;
    char id[16];
    // One 32-bit value printed as eight hexadecimal digits with leading zeros, which with its
    // terminator fits the 16 bytes.
    std::snprintf(id, sizeof id, "%08x", random());
    return id;
}

// Alone, a process tells its starts apart by the time it started (base 36 milliseconds), so that a
// restart never hands out an id of the run before it.
std::string bootTagFromClock() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    std::string tag;
    // Digits come out lowest first and are reversed at the end: 1300 gives 4, 0, 1 and so "104".
    // The do loop makes sure that even 0 yields a digit.
    do {
        tag.push_back("0123456789abcdefghijklmnopqrstuvwxyz"[ms % 36]);
        ms /= 36;
    } while (ms > 0);
    return {tag.rbegin(), tag.rend()};
}

// Every connection is a descriptor; the soft limit is often far below what the cap allows.
void raiseDescriptorLimit(size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    // The extra 64 leave room for descriptors that are not player connections, such as listeners,
    // files and the log.
    const rlim_t target = wanted + 64;
    if (limit.rlim_cur < target) {
        // Tries to lift the hard limit too when it is below the target. setrlimit changes nothing
        // when it fails, so the second attempt starts from the old values.
        rlimit raised{target, std::max(limit.rlim_max, target)};
        // Above the hard limit only a privileged process may go; otherwise take what is allowed.
        if (setrlimit(RLIMIT_NOFILE, &raised) != 0) {
            raised = {std::min(limit.rlim_max, target), limit.rlim_max};
            setrlimit(RLIMIT_NOFILE, &raised);
        }
    }
    getrlimit(RLIMIT_NOFILE, &limit);
    // Reads the limit back and compares it with the connections alone, without the reserve: for
    // 1000 wanted, a limit of 1020 gives no warning although the target was 1064.
    if (limit.rlim_cur < wanted) {
        Log::write(LogLevel::WARN, "descriptor limit " + std::to_string(limit.rlim_cur) +
                                       " is below --max-connections; accepts will fail beyond it");
    }
}

} // namespace

// Builds the server from the inside out: options, word database, stores, service, registry, then
// the ports, so no client can connect before what serves it exists. Locals are destroyed in
// reverse order, which takes the listeners down before the registry and the service. Options that
// do not parse and an unusable database end with 2, other failures at start with 1.
int main(int argc, char** argv) {
    auto parsed = ServerOptions::parse(argc, argv);
    if (!parsed) {
        return 2;
    }
    const ServerOptions options = *parsed;
    if (options.help) {
        std::fputs(ServerOptions::helpText().c_str(), stdout);
        return 0;
    }
    Log::setLevel(options.logLevel);
    raiseDescriptorLimit(options.maxConnections);

    ServiceConfig config;
    config.serverId = options.serverId.empty() ? randomServerId() : options.serverId;
    config.dbPath = options.dbPath;
    config.keepRecordings = options.keepRecordings;
    if (!options.leaderboards.empty()) {
        config.leaderboards = options.leaderboards;
    }
    config.tournamentLength = std::chrono::seconds(options.tournamentSeconds);
    // Multiplied before the cast, so that a fraction of a second survives: 2.5 becomes 2500 ms.
    config.botWait = std::chrono::milliseconds(static_cast<int64_t>(options.botWaitSeconds * 1000));
    config.botsEnabled = options.bots;
    config.messageRate = options.rate;
    config.messageBurst = options.burst;
    config.maxFrame = options.maxFrame;
    const std::string wordDb = options.wordDbPath.empty() ? defaultWordDb() : options.wordDbPath;
    std::string error;
    // Connection compares this hash with the one in each client's hello, so a server without a
    // readable word database could admit nobody and stops here.
    const auto hash = protocol::BankContentHash::ofDatabase(wordDb, &error);
    if (!hash) {
        Log::write(LogLevel::ERROR, "cannot read the word database " + wordDb + ": " + error);
        return 1;
    }
    config.bankHash = *hash;
    const auto bounds = ScoreBounds::ofWordDatabase(wordDb, &error);
    if (!bounds) {
        Log::write(LogLevel::ERROR, "cannot read the word database " + wordDb + ": " + error);
        return 1;
    }
    config.scoreBounds = *bounds;

    // The hint of 1 tells Asio that a single thread runs the context; the handlers below use
    // main's locals without locks on that ground.
    asio::io_context io(1);
    ServerTimers timers(io);
    // Both stay null unless a Redis host is given, and are handed to the service either way.
    std::unique_ptr<MatchQueue> queue;
    std::unique_ptr<Leaderboards> leaderboards;
#ifdef QUILLORY_HAVE_HIREDIS
    std::unique_ptr<RedisCluster> cluster;
    if (!options.redisHost.empty()) {
        cluster = std::make_unique<RedisCluster>(
            io, options.redisHost, options.redisPort, config.serverId,
            std::chrono::milliseconds(static_cast<int64_t>(options.aliveSeconds * 1000)));
        if (!cluster->connect()) {
            return 1;
        }
        // The cluster's boot count takes the place of the clock here; the clock's tag is used only
        // while bootTag is still empty.
        config.bootTag = std::to_string(cluster->bootCount());
        queue = cluster->makeQueue();
        leaderboards = cluster->makeLeaderboards();
    }
#else
    if (!options.redisHost.empty()) {
        Log::write(LogLevel::ERROR, "this build has no Redis support (hiredis was not found)");
        return 1;
    }
#endif
    if (config.bootTag.empty()) {
        config.bootTag = bootTagFromClock();
    }
    Service service(config, timers, std::move(queue), std::move(leaderboards));
    if (!service.storesOk()) {
        Log::write(LogLevel::ERROR, "cannot use the database " + options.dbPath + ": " +
                                        service.storeError() +
                                        " (give --db a writable file, or --db :memory: to keep nothing)");
        return 2;
    }
#ifdef QUILLORY_HAVE_HIREDIS
    // Attached only now because the two need each other: the service takes its queue and
    // leaderboards from the cluster, and the cluster takes the lobby from the finished service.
    if (cluster) {
        cluster->attach(service.lobby());
    }
#endif
    Metrics metrics;
    SessionRegistry registry(io, service, options, metrics);
    Listener listener(registry);
    if (!listener.open(options.listenHost, options.listenPort)) {
        return 1;
    }
    // Collects the text for the port file: the TCP port stands bare on the first line and the
    // others carry a label, for example "4000", "ws=4001", "metrics=4002". The numbers are read
    // from the opened listeners, not from the options.
    std::string portLines = std::to_string(listener.port()) + "\n";
    std::unique_ptr<WebSocketListener> webSockets;
    if (!options.webSocketHost.empty()) {
        webSockets = std::make_unique<WebSocketListener>(registry, options.allowedOrigins);
        if (!webSockets->open(options.webSocketHost, options.webSocketPort)) {
            return 1;
        }
        portLines += "ws=" + std::to_string(webSockets->port()) + "\n";
        Log::write(
            LogLevel::INFO,
            "WebSocket players on " + options.webSocketHost + ":" + std::to_string(webSockets->port()) +
                (options.allowedOrigins.empty()
                     ? std::string(", from any page origin (see --allow-origin)")
                     : ", from " + std::to_string(options.allowedOrigins.size()) + " allowed origins"));
    }
    std::unique_ptr<MetricsEndpoint> metricsEndpoint;
    if (!options.metricsHost.empty()) {
        // Both callbacks capture main's locals by reference and read them when called, so the
        // figures are current. The second turns false as soon as draining or stopping begins, in
        // step with the draining gauge.
        metricsEndpoint = std::make_unique<MetricsEndpoint>(
            io,
            [&] {
                Metrics::Gauges gauges;
                gauges.tcpConnections = registry.count(TransportKind::TCP);
                gauges.webSocketConnections = registry.count(TransportKind::WEBSOCKET);
                gauges.waiting = service.lobby().waitingCount();
                gauges.tournaments = service.lobby().tournamentCount();
                gauges.draining = registry.draining() || registry.stopping();
                return metrics.render(gauges, service.stats());
            },
            [&] { return !registry.draining() && !registry.stopping(); });
        if (!metricsEndpoint->open(options.metricsHost, options.metricsPort)) {
            return 1;
        }
        portLines += "metrics=" + std::to_string(metricsEndpoint->port()) + "\n";
    }
    Log::write(LogLevel::INFO, "quillory-server " + config.serverId + " listening on " + options.listenHost +
                                   ":" + std::to_string(listener.port()) + ", word banks " +
                                   protocol::Sha256::toHex(config.bankHash).substr(0, 12) +
                                   (options.redisHost.empty() ? std::string()
                                                              : ", redis " + options.redisHost + ":" +
                                                                    std::to_string(options.redisPort)));
    if (!options.portFile.empty()) {
        // Written under another name and then renamed, so a program waiting for the file never
        // sees it half written. The unnamed stream is closed at the end of its statement, before
        // the rename.
        const std::string temporary = options.portFile + ".tmp";
        std::ofstream(temporary) << portLines;
        std::filesystem::rename(temporary, options.portFile);
    }

    // The first signal drains; a second one ends the process at once.
    asio::signal_set signals(io, SIGINT, SIGTERM);
    // Kept in a std::function and captured by reference so that it can pass itself to async_wait
    // again.
    std::function<void(const asio::error_code&, int)> onSignal = [&](const asio::error_code& e, int signal) {
        if (e) {
            return;
        }
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        if (registry.draining() || registry.stopping()) {
            Log::write(LogLevel::WARN, "second signal " + name + ": exiting now, tournaments cut short");
            // _Exit runs no destructors and does not flush the C streams, so the last log line is
            // flushed by hand.
            std::fflush(stderr);
            std::_Exit(1);
        }
        Log::write(LogLevel::INFO, "signal " + name + ": draining");
        if (metricsEndpoint) {
            // Left to the registry's stop rather than closed at once, so that the metrics port can
            // still report the drain.
            registry.onStop([&] { metricsEndpoint->close(); });
        }
        // The callback ends the program by stopping the context, which lets io.run return. With a
        // cluster, that waits until its close has called back.
        registry.drain(std::chrono::seconds(options.drainSeconds), [&] {
#ifdef QUILLORY_HAVE_HIREDIS
            if (cluster) {
                cluster->close([&] { io.stop(); });
                return;
            }
#endif
            io.stop();
        });
        // async_wait reports one signal only; without this second wait the next signal would not
        // reach the handler.
        signals.async_wait(onSignal);
    };
    signals.async_wait(onSignal);
    // Log rotation's hang-up must not kill the server: the log is standard error, nothing to reopen.
    asio::signal_set hangUp(io, SIGHUP);
    std::function<void()> ignoreHangUp = [&] {
        hangUp.async_wait([&](const asio::error_code& e, int) {
            if (!e) {
                Log::write(LogLevel::INFO, "signal SIGHUP: ignored");
                // Waits again for the same reason: each wait covers a single hang-up.
                ignoreHangUp();
            }
        });
    };
    ignoreHangUp();
    // Blocks for the life of the server; the signal waits alone keep it from running out of work.
    io.run();
    Log::write(LogLevel::INFO, "stopped");
    return 0;
}
