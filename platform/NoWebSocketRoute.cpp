#include "AsioTournamentLoop.h"
#include "TournamentLink.h"
#include "TournamentRoutes.h"

// Outside the browser there is no WebSocket link: the route reaches nothing, and the dashboard
// says that versus play cannot reach the service from here.
TournamentConnection::Route TournamentRoutes::webSocket(const std::string&) {
    TournamentConnection::Route route;
    route.loop = [] { return std::make_unique<AsioTournamentLoop>(); };
    route.link = [](TournamentLoop&) -> std::unique_ptr<TournamentLink> { return nullptr; };
    return route;
}
