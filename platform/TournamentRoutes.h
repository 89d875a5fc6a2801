#pragma once

#include "TournamentConnection.h"

#include <chrono>
#include <cstdint>
#include <string>

// The ways the tournament client reaches a service, each defined beside its link, so a build
// that has no sockets (the browser's) leaves the TCP one out.
namespace TournamentRoutes {

// A quillory-server over TCP, from a network thread of the client's own (TcpTournamentLink).
TournamentConnection::Route server(const std::string& host, uint16_t port);

// A quillory-server's WebSocket (ws:// or wss://), through the browser's own WebSocket on the
// game's main loop (BrowserWebSocketLink, the browser build only; elsewhere the route reaches
// nothing and the dashboard says so).
TournamentConnection::Route webSocket(const std::string& url);

// The service run in the game, with a bot after botWait, on the game's main loop and clock
// (EmbeddedTournamentService). length: the tournaments' length; zero keeps the service's default.
TournamentConnection::Route embedded(std::chrono::milliseconds botWait,
                                     std::chrono::seconds length = std::chrono::seconds(0));

} // namespace TournamentRoutes
