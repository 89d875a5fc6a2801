#pragma once

#include "service/BasicAsioTimers.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

namespace server {

// Timers on a standalone Asio io_context (the game's embedded service).
class AsioTimers : public BasicAsioTimers<asio::io_context, asio::steady_timer> {
public:
    using BasicAsioTimers::BasicAsioTimers;
};

} // namespace server
