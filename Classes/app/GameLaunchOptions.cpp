/*
 * Adds the game's command-line options and reads their values back. The check in registerAll() and
 * the readers share isWebSocketAddress() and parseHostPort(), so both judge an address alike.
 */
#include "app/GameLaunchOptions.h"

#include "engine/AutomationDriver.h"
#include "engine/LaunchOptions.h"

using namespace engine;

void GameLaunchOptions::registerAll() {
    LaunchOptions::addOption(
        {TOURNAMENT_SERVER, "HOST:PORT",
         "play versus through the tournament server there (default: the game's own service and a robot);"
         " the browser build takes a ws:// or wss:// address",
         [](const std::string& value) -> std::string {
             // An empty string means the value is accepted; other text is the error. WebSocket
             // addresses skip the HOST:PORT check.
             if (isWebSocketAddress(value))
                 return "";
             const std::optional<protocol::HostPort> address = protocol::parseHostPort(value);
             // Port 0 parses but names no port a client could connect to.
             if (!address || address->port == 0)
                 return "bad tournament server '" + value + "' (expected HOST:PORT)";
             return "";
         }});
    LaunchOptions::addOption(
        {PLAYER_NAME, "NAME", "the name versus opponents see (default: the profile's name)", nullptr});
    // The command itself comes with the play screen.
    AutomationDriver::getInstance().describeCommand("spell WORD", "tap the letter tiles that spell WORD");
}

std::optional<protocol::HostPort> GameLaunchOptions::tournamentServer(const LaunchOptions& options) {
    const std::string value = options.valueOf(TOURNAMENT_SERVER);
    if (value.empty())
        return std::nullopt;
    return protocol::parseHostPort(value);
}

bool GameLaunchOptions::isWebSocketAddress(const std::string& value) {
    return value.rfind("ws://", 0) == 0 || value.rfind("wss://", 0) == 0;
}

std::string GameLaunchOptions::playerName(const LaunchOptions& options) {
    return options.valueOf(PLAYER_NAME);
}
