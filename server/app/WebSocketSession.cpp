/*
 * Carries one client's frames over a WebSocket, from the raw HTTP upgrade request to the closing
 * handshake. start reads the request, requestRead judges it, and accepted begins the loop in which
 * readMessage and messageRead gather a message and pass it to the Connection. Output runs beside
 * that loop: send queues frames and writeNext writes them one at a time. The asynchronous handlers
 * hold a shared pointer, which keeps the session alive while an operation is pending. A handler
 * can still arrive after the session has ended, so the steps test mFinished before they touch the
 * stream.
 */
#include "app/WebSocketSession.h"

#include "app/Metrics.h"
#include "app/SessionRegistry.h"
#include "protocol/Frame.h"

#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <algorithm>
#include <sstream>

namespace server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

// An upgrade request is a handful of short headers.
constexpr uint32_t MAX_REQUEST_HEADER = 8 * 1024;
// A message is read in pieces of at most this much, so that the read every idle connection keeps
// pending reserves this little (a whole-message read would reserve 1.5 KiB each).
constexpr size_t READ_STEP = 256;

// Returned as a shared pointer because an asynchronous write needs the response to outlive the
// function that starts it. The 11 stands for HTTP/1.1, and prepare_payload sets Content-Length
// from the body, so the body has to be filled in first.
std::shared_ptr<http::response<http::string_body>> plainResponse(http::status status,
                                                                 const std::string& text) {
    auto response = std::make_shared<http::response<http::string_body>>(status, 11);
    response->set(http::field::server, "quillory-server");
    response->set(http::field::content_type, "text/plain; charset=utf-8");
    response->keep_alive(false);
    response->body() = text + "\n";
    response->prepare_payload();
    return response;
}

} // namespace

// The allowed origins are held by reference, so the caller's list must stay alive until
// requestRead has used it. The handshake state sits on the heap so that accepted can free it once
// the upgrade is done.
WebSocketSession::WebSocketSession(asio::ip::tcp::socket socket, SessionRegistry& registry, uint64_t id,
                                   std::string peer, const std::vector<std::string>& allowedOrigins)
    : ClientSession(registry, id, TransportKind::WEBSOCKET, std::move(peer)), mStream(std::move(socket)),
      mAllowedOrigins(allowedOrigins), mHandshake(std::make_unique<Handshake>()),
      mControlFrames(registry.service().config().messageRate, registry.service().config().messageBurst,
                     registry.service().timers().now()) {}

WebSocketSession::~WebSocketSession() = default;

void WebSocketSession::refuseFull(asio::ip::tcp::socket& socket) {
    // The text is the same for every refusal, so it is built once, on first use.
    static const std::string response = [] {
        std::ostringstream text;
        text << *plainResponse(http::status::service_unavailable, "server full");
        return text.str();
    }();
    asio::error_code ignored;
    // Non-blocking, because this runs in the accept path: one write is tried, and a client that
    // does not take it cannot hold up other connections. Errors are ignored since the socket is
    // closed next either way.
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(response), ignored);
    socket.close(ignored);
}

void WebSocketSession::start() {
    asio::error_code ignored;
    mStream.next_layer().set_option(asio::ip::tcp::no_delay(true), ignored);
    mHandshake->parser.header_limit(MAX_REQUEST_HEADER);
    // An upgrade request has no body, so a request that declares one fails in the parser.
    mHandshake->parser.body_limit(0);
    http::async_read(mStream.next_layer(), mHandshake->buffer, mHandshake->parser,
                     [self = self<WebSocketSession>()](const asio::error_code& error, size_t) {
                         self->requestRead(error);
                     });
}

void WebSocketSession::requestRead(const asio::error_code& error) {
    if (mFinished) {
        return;
    }
    if (error) {
        // bad_method serves only to obtain Beast's HTTP error category. An error of that category
        // means the bytes were not an acceptable request and gets a 400; a socket error leaves
        // nobody to answer, so it just aborts.
        if (error.category() == http::make_error_code(http::error::bad_method).category()) {
            refuseHandshake(400, "bad upgrade request: " + error.message());
        } else {
            abort(error == asio::error::operation_aborted ? "" : "before the handshake: " + error.message());
        }
        return;
    }
    const auto& request = mHandshake->parser.get();
    if (!websocket::is_upgrade(request)) {
        refuseHandshake(426, "this port speaks WebSocket only");
        return;
    }
    if (!mAllowedOrigins.empty()) {
        // A request without an Origin header yields an empty string and goes through the same
        // comparison as the others.
        const std::string origin(request[http::field::origin]);
        if (std::find(mAllowedOrigins.begin(), mAllowedOrigins.end(), origin) == mAllowedOrigins.end()) {
            mRegistry.metrics().refusedHandshake("ORIGIN_NOT_ALLOWED");
            // The origin is the client's own text, so at most 100 characters of it go into the
            // reason.
            refuseHandshake(403, "origin not allowed: '" + origin.substr(0, 100) + "'");
            return;
        }
    }
    // The decorator has to be in place before async_accept, which builds the response it changes.
    mStream.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, "quillory-server"); }));
    // One frame per message: the declared length's four bytes and the largest frame.
    mStream.read_message_max(mRegistry.options().maxFrame + 4);
    // Whole messages, written from our own buffers: no write buffer kept per connection.
    mStream.auto_fragment(false);
    mStream.async_accept(request,
                         [self = self<WebSocketSession>()](const asio::error_code& e) { self->accepted(e); });
}

void WebSocketSession::refuseHandshake(unsigned status, const std::string& reason) {
    // The origin check has counted its 403 already, under its own label; counting here too would
    // record one refusal twice.
    if (status != 403) {
        mRegistry.metrics().refusedHandshake("BAD_HANDSHAKE");
    }
    mAbortReason = "refused the handshake: " + reason;
    beginClose();
    auto response = plainResponse(static_cast<http::status>(status), reason);
    http::async_write(
        mStream.next_layer(), *response,
        [self = self<WebSocketSession>(), response](const asio::error_code&, size_t) { self->finish(); });
}

void WebSocketSession::accepted(const asio::error_code& error) {
    if (mFinished) {
        return;
    }
    if (error) {
        // Beast has answered the request with an error status already.
        mRegistry.metrics().refusedHandshake("BAD_HANDSHAKE");
        abort("refused the handshake: " + error.message());
        return;
    }
    // From here on send accepts frames and close uses the WebSocket closing handshake instead of
    // aborting.
    mOpen = true;
    // The request and its read buffer are of no further use, so an open connection does not carry
    // them.
    mHandshake.reset();
    mStream.binary(true);
    // Captures a plain this: the callback is stored in mStream, a member, so it cannot outlive the
    // session, while a shared pointer here would make the session own itself and never be freed.
    mStream.control_callback([this](websocket::frame_type kind, std::string_view) {
        // A close frame is not counted, as it ends the connection anyway; pings and pongs each
        // take from the limiter.
        if (kind != websocket::frame_type::close && !mFinished &&
            !mControlFrames.take(mRegistry.service().timers().now())) {
            mRegistry.service().stats().refused(protocol::ErrorCode::RATE_LIMITED);
            abort("dropped: pings over the message rate");
        }
    });
    readMessage();
}

void WebSocketSession::readMessage() {
    if (mFinished || mConnection->closing()) {
        return;
    }
    // Appends to mMessage, so a long message grows over several calls. Only one read is pending at
    // a time, because the next starts from messageRead after the last has completed.
    mStream.async_read_some(mMessage, READ_STEP,
                            [self = self<WebSocketSession>()](const asio::error_code& error, size_t) {
                                self->messageRead(error);
                            });
}

void WebSocketSession::messageRead(const asio::error_code& error) {
    if (mFinished) {
        return;
    }
    if (error) {
        // The order runs from the expected end to the unexpected: a close by the client, then the
        // two faults that are counted as refusals, then transport errors. A cancelled operation
        // gives an empty reason.
        if (error == websocket::error::closed) {
            abort("closed by the client");
        } else if (error == websocket::error::message_too_big) {
            mRegistry.service().stats().refused(protocol::ErrorCode::FRAME_TOO_LARGE);
            abort("refused: a message over the frame cap");
        } else if (error.category() == websocket::make_error_code(websocket::error::bad_opcode).category()) {
            // Beast has closed with "protocol error" already.
            mRegistry.service().stats().refused(protocol::ErrorCode::MALFORMED_FRAME);
            abort("refused: " + error.message());
        } else {
            abort(error == asio::error::operation_aborted ? "" : error.message());
        }
        return;
    }
    // With steps of 256 bytes, a message of 600 bytes needs at least three reads (256, 256 and 88)
    // before it is examined.
    if (!mStream.is_message_done()) {
        readMessage(); // the rest of the message
        return;
    }
    // A flat_buffer keeps its bytes contiguous, so one pointer and a size cover the whole message.
    const auto* data = static_cast<const uint8_t*>(mMessage.data().data());
    const size_t size = mMessage.size();
    if (!mStream.got_binary()) {
        mConnection->refuse(protocol::ErrorCode::MALFORMED_FRAME, "frames are binary messages, not text");
    } else {
        const protocol::FrameView view = protocol::parseFrame(data, size, mRegistry.options().maxFrame);
        // The sizes must match exactly: a message of 25 bytes whose frame ends after 20 is
        // refused, and so is one whose frame is still incomplete, since its status is neither
        // FRAME nor ERROR.
        const bool oneFrame = view.status == protocol::FrameView::Status::FRAME && view.frameSize == size;
        if (oneFrame || view.status == protocol::FrameView::Status::ERROR) {
            deliver(data, size); // a fault is refused there, as over TCP
        } else {
            mConnection->refuse(protocol::ErrorCode::MALFORMED_FRAME, "a message holds exactly one frame");
        }
    }
    mMessage.clear();
    // Gives the memory back, so that one large message does not leave its buffer with an idle
    // connection. If the message was refused, readMessage sees the Connection closing and starts
    // no further read.
    mMessage.shrink_to_fit();
    readMessage();
}

void WebSocketSession::send(std::vector<uint8_t> frame) {
    if (mFinished || !mOpen) {
        return;
    }
    // mQueuedBytes covers waiting frames and those being written. With a limit of 1000 and 900
    // bytes unwritten, a frame of 100 still fits, while one of 101 drops the client.
    if (mQueuedBytes + frame.size() > mRegistry.options().maxOutput) {
        abort("dropped: output buffer over " + std::to_string(mRegistry.options().maxOutput) +
              " bytes unread");
        return;
    }
    noteQueued(frame);
    mQueuedBytes += frame.size();
    mQueued.push_back(std::move(frame));
    if (!mWriteInFlight) {
        // Deferred, so that the frames of one event are written back to back.
        mWriteInFlight = true;
        asio::post(mStream.get_executor(), [self = self<WebSocketSession>()] { self->writeNext(); });
    }
}

void WebSocketSession::writeNext() {
    if (mFinished) {
        return;
    }
    // Two lists are used because Asio reads the frame's memory during a write: send may grow
    // mQueued meanwhile, while mWriting stays unchanged. When the batch is used up, the lists are
    // swapped and the next batch begins.
    if (mNextWrite == mWriting.size()) {
        mWriting.clear();
        mNextWrite = 0;
        if (mQueued.empty()) {
            // Cleared only when both lists are empty, so the next send knows that it must start
            // the chain again.
            mWriteInFlight = false;
            mQueued.shrink_to_fit();
            mWriting.shrink_to_fit();
            if (mCloseWhenFlushed) {
                closeStream();
            }
            return;
        }
        mWriting.swap(mQueued);
        noteWriteStarted();
    }
    mWriteInFlight = true;
    mStream.async_write(asio::buffer(mWriting[mNextWrite]),
                        [self = self<WebSocketSession>()](const asio::error_code& error, size_t) {
                            if (self->mFinished) {
                                return;
                            }
                            if (error) {
                                self->abort(error.message());
                                return;
                            }
                            // Subtracted after the write has completed, so bytes a slow client has
                            // not taken still count against the limit in send.
                            self->mQueuedBytes -= self->mWriting[self->mNextWrite].size();
                            if (++self->mNextWrite == self->mWriting.size()) {
                                self->noteWriteDone();
                            }
                            self->writeNext();
                        });
}

void WebSocketSession::closeStream() {
    // A close frame may be sent only once, so a second call does nothing.
    if (mStreamClosing || mFinished) {
        return;
    }
    mStreamClosing = true;
    // Waits for the client's own close frame; one that never comes is cut off by the sweep.
    mStream.async_close(websocket::close_code::normal,
                        [self = self<WebSocketSession>()](const asio::error_code&) { self->finish(); });
}

void WebSocketSession::close() {
    // Before the upgrade there is no WebSocket to close politely, so the connection is just cut.
    if (!mOpen) {
        abort(mConnection->closeReason());
        return;
    }
    // A write in flight reaches the mCloseWhenFlushed check by itself once the queues are empty.
    // Without one, writeNext is posted even though nothing may be queued, because it is the step
    // that closes the stream.
    if (beginClose() && !mWriteInFlight) {
        mWriteInFlight = true;
        asio::post(mStream.get_executor(), [self = self<WebSocketSession>()] { self->writeNext(); });
    }
}

void WebSocketSession::dropOutput() {
    mQueued.clear();
    mWriting.clear();
    // Must go back to 0 with the lists: writeNext takes an index equal to the size of mWriting as
    // the end of a batch.
    mNextWrite = 0;
}

} // namespace server
