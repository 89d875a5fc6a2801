#pragma once

#include "service/Log.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

// quillory-server's command line.
struct ServerOptions {
    std::string listenHost = "127.0.0.1";
    uint16_t listenPort = 7477;
    std::string dbPath = "quillory-server.db"; // ":memory:" keeps nothing across restarts
    int64_t keepRecordings = 10000;
    std::map<std::string, int64_t> leaderboards; // empty: the game's own boards
    size_t maxPerAddress = 0;                    // 0: no limit
    std::string wordDbPath;                      // empty: resources/Quillory4.mp3 next to the binary
    std::string portFile;
    std::string webSocketHost; // empty: no WebSocket listener
    uint16_t webSocketPort = 0;
    std::vector<std::string> allowedOrigins; // empty: any
    std::string metricsHost;                 // empty: no metrics endpoint
    uint16_t metricsPort = 0;
    int drainSeconds = 150;
    std::string serverId; // empty: random
    std::string redisHost;
    uint16_t redisPort = 0;
    double aliveSeconds = 3; // a process silent in Redis this long is taken as gone
    double botWaitSeconds = 8;
    bool bots = true;
    int tournamentSeconds = 120;
    uint32_t maxFrame = 16 * 1024;
    size_t maxOutput = 64 * 1024;
    int socketBuffer = 0;
    double idleTimeoutSeconds = 60;
    double readTimeoutSeconds = 10;
    double rate = 50;
    double burst = 100;
    size_t maxConnections = 20000;
    LogLevel logLevel = LogLevel::INFO;
    bool help = false;

    // Nothing and a message on stderr for a bad command line.
    static std::optional<ServerOptions> parse(int argc, char** argv);
    static std::string helpText();
};

// "HOST:PORT" (HOST may be "[::1]"); false for anything else.
bool parseHostPort(const std::string& text, std::string& host, uint16_t& port);

} // namespace server
