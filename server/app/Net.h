#pragma once

// quillory-server's network code runs on Boost.Asio, because its WebSocket and HTTP endpoints
// use Boost.Beast, which works only with Boost.Asio's types. The code is written against
// `asio::` as the game's standalone-Asio code is; inside namespace server that name is
// Boost.Asio.

#include "service/BasicAsioTimers.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

namespace server {

namespace asio {
using namespace boost::asio;
using error_code = boost::system::error_code;
} // namespace asio

// The service's timers on the server's io_context.
class ServerTimers : public BasicAsioTimers<asio::io_context, asio::steady_timer> {
public:
    using BasicAsioTimers::BasicAsioTimers;
};

} // namespace server
