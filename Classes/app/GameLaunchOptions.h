#pragma once

#include "protocol/HostPort.h"

#include <optional>
#include <string>

namespace engine {
struct LaunchOptions;
}

// The game's own command-line options, added to the engine's, and the game's lines of the
// automation help.
class GameLaunchOptions {
public:
    static constexpr const char* TOURNAMENT_SERVER = "--tournament-server";
    static constexpr const char* PLAYER_NAME = "--player-name";

    // Before the command line is parsed (and before its help is printed).
    static void registerAll();

    // The tournament server asked for; nothing: the game runs its own service.
    static std::optional<protocol::HostPort> tournamentServer(const engine::LaunchOptions& options);
    // A server's WebSocket address (ws://... or wss://...), which only the browser build reaches.
    static bool isWebSocketAddress(const std::string& value);
    // The player name asked for; "" when none.
    static std::string playerName(const engine::LaunchOptions& options);
};
