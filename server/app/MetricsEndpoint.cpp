#include "app/MetricsEndpoint.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

namespace server {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr size_t MAX_OPEN = 16;
constexpr auto REQUEST_TIME = std::chrono::seconds(5);

struct Exchange {
    explicit Exchange(asio::ip::tcp::socket socket) : stream(std::move(socket)) {}
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    http::request<http::empty_body> request;
    http::response<http::string_body> response;
};

} // namespace

MetricsEndpoint::MetricsEndpoint(asio::io_context& io, std::function<std::string()> metrics,
                                 std::function<bool()> healthy)
    : mAcceptor(io, "metrics"), mMetrics(std::move(metrics)), mHealthy(std::move(healthy)) {}

bool MetricsEndpoint::open(const std::string& host, uint16_t port) {
    return mAcceptor.open(host, port, [this](asio::ip::tcp::socket socket) { accepted(std::move(socket)); });
}

void MetricsEndpoint::accepted(asio::ip::tcp::socket socket) {
    if (mOpen >= MAX_OPEN) {
        return; // the socket closes as it goes
    }
    ++mOpen;
    auto exchange = std::make_shared<Exchange>(std::move(socket));
    exchange->stream.expires_after(REQUEST_TIME);
    http::async_read(
        exchange->stream, exchange->buffer, exchange->request,
        [this, exchange](const beast::error_code& error, size_t) {
            if (error) {
                --mOpen;
                return;
            }
            const auto& request = exchange->request;
            auto& response = exchange->response;
            response.version(request.version());
            response.keep_alive(false);
            response.set(http::field::server, "quillory-server");
            response.set(http::field::content_type, "text/plain; charset=utf-8");
            if (request.method() != http::verb::get) {
                response.result(http::status::method_not_allowed);
                response.body() = "GET only\n";
            } else if (request.target() == "/metrics") {
                response.result(http::status::ok);
                response.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
                response.body() = mMetrics();
            } else if (request.target() == "/healthz") {
                const bool healthy = mHealthy();
                response.result(healthy ? http::status::ok : http::status::service_unavailable);
                response.body() = healthy ? "ok\n" : "draining\n";
            } else {
                response.result(http::status::not_found);
                response.body() = "/metrics or /healthz\n";
            }
            response.prepare_payload();
            http::async_write(exchange->stream, response, [this, exchange](const beast::error_code&, size_t) {
                beast::error_code ignored;
                exchange->stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                --mOpen;
            });
        });
}

} // namespace server
