/*
 * Carries protocol frames over a browser WebSocket for one tournament link. open() creates the
 * socket, files an Opening under its number and starts the connect timer; the browser's callbacks
 * look the Opening up by that number and post their news to the handler through the loop. Frames
 * sent too early wait in the Opening and go out when the socket opens. close() cuts the handler
 * off at once, while the map keeps the Opening until the close event releases the socket.
 */
#include "BrowserWebSocketLink.h"

#include "EngineTournamentLoop.h"
#include "TournamentRoutes.h"

#include "engine/Log.h"

#include <emscripten/websocket.h>

#include <map>
#include <utility>

// One socket, from open() to its close event. The browser's callbacks find it by the socket's
// number, so a callback that comes after the link let it go finds nothing or a closed opening.
struct BrowserWebSocketLink::Opening {
    TournamentLoop& loop;
    std::string url;
    EMSCRIPTEN_WEBSOCKET_T socket = 0;
    TournamentLink::Handler* handler = nullptr; // null once the link closed this opening
    std::vector<std::vector<uint8_t>> waiting;  // frames sent before the socket opened
    TournamentLoop::TimerId connectTimer = 0;
    bool open = false;
    // Set by end() or by the link's close() and never cleared; from then on the callbacks report
    // nothing and leave the loop alone.
    bool ended = false;

    // Calls the handler on the loop, never inside the browser's callback, as the other links do.
    static void report(const std::shared_ptr<Opening>& self,
                       std::function<void(TournamentLink::Handler&)> call);
    static void end(const std::shared_ptr<Opening>& self, const std::string& reason);
};

namespace {

using Opening = BrowserWebSocketLink::Opening;

// Holds its own reference to each Opening, so one that the link has dropped stays alive until its
// close event.
std::map<EMSCRIPTEN_WEBSOCKET_T, std::shared_ptr<Opening>>& openings() {
    static std::map<EMSCRIPTEN_WEBSOCKET_T, std::shared_ptr<Opening>> all;
    return all;
}

std::shared_ptr<Opening> find(EMSCRIPTEN_WEBSOCKET_T socket) {
    auto found = openings().find(socket);
    return found != openings().end() ? found->second : nullptr;
}

// Done with the socket: no more callbacks, and the browser's object is let go.
void release(EMSCRIPTEN_WEBSOCKET_T socket) {
    openings().erase(socket);
    emscripten_websocket_delete(socket);
}

EM_BOOL opened(int, const EmscriptenWebSocketOpenEvent* event, void*) {
    auto opening = find(event->socket);
    // The link may have closed, or the timeout struck, while the connection was still being made;
    // the waiting frames must not go out then.
    if (!opening || opening->ended) {
        return EM_TRUE;
    }
    opening->open = true;
    opening->loop.cancel(opening->connectTimer);
    for (auto& frame : opening->waiting) {
        emscripten_websocket_send_binary(opening->socket, frame.data(), static_cast<uint32_t>(frame.size()));
    }
    opening->waiting.clear();
    Opening::report(opening, [](TournamentLink::Handler& handler) { handler.linkOpened(); });
    return EM_TRUE;
}

EM_BOOL received(int, const EmscriptenWebSocketMessageEvent* event, void*) {
    auto opening = find(event->socket);
    if (!opening || opening->ended) {
        return EM_TRUE;
    }
    if (event->isText) {
        engine::log("Tournament: a text message from %s ignored", opening->url.c_str());
        return EM_TRUE;
    }
    // The event's buffer does not outlast the callback, while the posted call runs later, so the
    // call carries its own copy.
    std::vector<uint8_t> bytes(event->data, event->data + event->numBytes);
    Opening::report(opening, [bytes = std::move(bytes)](TournamentLink::Handler& handler) {
        handler.linkReceived(bytes.data(), bytes.size());
    });
    return EM_TRUE;
}

EM_BOOL closed(int, const EmscriptenWebSocketCloseEvent* event, void*) {
    auto opening = find(event->socket);
    if (opening) {
        // open stays true once set, so it tells a lost connection from one never made: a socket
        // that had opened and closes with code 1006 gives "was closed (1006)".
        Opening::end(opening, opening->open
                                  ? "The connection to the tournament server was closed (" +
                                        std::to_string(event->code) + ")."
                                  : "The tournament server at " + opening->url + " cannot be reached.");
        release(event->socket);
    }
    return EM_TRUE;
}

EM_BOOL failed(int, const EmscriptenWebSocketErrorEvent* event, void*) {
    // The browser says no more than this; the close event follows.
    if (auto opening = find(event->socket)) {
        engine::log("Tournament: the WebSocket to %s failed", opening->url.c_str());
    }
    return EM_TRUE;
}

} // namespace

void BrowserWebSocketLink::Opening::report(const std::shared_ptr<Opening>& self,
                                           std::function<void(TournamentLink::Handler&)> call) {
    // The handler is tested when the posted call runs, not when it is posted, so news still queued
    // when the link closes is dropped.
    self->loop.post([self, call = std::move(call)] {
        if (self->handler != nullptr) {
            call(*self->handler);
        }
    });
}

void BrowserWebSocketLink::Opening::end(const std::shared_ptr<Opening>& self, const std::string& reason) {
    if (self->ended) {
        return;
    }
    self->ended = true;
    self->loop.cancel(self->connectTimer);
    self->loop.post([self, reason] {
        // Taking the handler out before the call means that linkClosed() comes at most once from
        // here, and that calls still queued behind it find null, even if the handler opens the
        // link again from inside.
        if (auto* handler = std::exchange(self->handler, nullptr)) {
            handler->linkClosed(reason);
        }
    });
}

BrowserWebSocketLink::BrowserWebSocketLink(TournamentLoop& loop, std::string url)
    : mLoop(loop), mUrl(std::move(url)) {}

BrowserWebSocketLink::~BrowserWebSocketLink() {
    close();
}

void BrowserWebSocketLink::open(Handler& handler, const protocol::Sha256Digest&) {
    close();
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = mUrl.c_str();
    attributes.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    // No Opening exists on this path, so later send() calls drop their frames. The refusal goes
    // through the loop like the rest of the handler's news.
    if (socket <= 0) {
        Handler* target = &handler;
        const std::string reason = "The tournament server address " + mUrl + " is not usable here.";
        mLoop.post([target, reason] { target->linkClosed(reason); });
        return;
    }
    // The values follow the order of the fields: loop, url, socket, handler, waiting,
    // connectTimer, open, ended.
    mOpening = std::make_shared<Opening>(Opening{mLoop, mUrl, socket, &handler, {}, 0, false, false});
    openings()[socket] = mOpening;
    emscripten_websocket_set_onopen_callback(socket, nullptr, opened);
    emscripten_websocket_set_onmessage_callback(socket, nullptr, received);
    emscripten_websocket_set_onerror_callback(socket, nullptr, failed);
    emscripten_websocket_set_onclose_callback(socket, nullptr, closed);
    mOpening->connectTimer = mLoop.after(CONNECT_TIMEOUT, [opening = mOpening] {
        if (!opening->open && !opening->ended) {
            // end() comes first so that the reason given is the timeout; the close event that
            // follows finds the Opening ended and only releases the socket.
            Opening::end(opening, "The tournament server at " + opening->url + " did not answer in time.");
            emscripten_websocket_close(opening->socket, 1000, "");
        }
    });
}

void BrowserWebSocketLink::send(std::vector<uint8_t> frame) {
    if (!mOpening || mOpening->ended) {
        return;
    }
    if (!mOpening->open) {
        mOpening->waiting.push_back(std::move(frame));
        return;
    }
    emscripten_websocket_send_binary(mOpening->socket, frame.data(), static_cast<uint32_t>(frame.size()));
}

void BrowserWebSocketLink::close() {
    if (!mOpening) {
        return;
    }
    // What was sent still goes out before the browser's close frame.
    mOpening->handler = nullptr;
    mOpening->ended = true;
    mLoop.cancel(mOpening->connectTimer);
    emscripten_websocket_close(mOpening->socket, 1000, "");
    mOpening.reset(); // the close event lets the socket go
}

// The url is captured by value because the link factory can run after this call has returned.
TournamentConnection::Route TournamentRoutes::webSocket(const std::string& url) {
    TournamentConnection::Route route;
    route.loop = [] { return std::make_unique<EngineTournamentLoop>(); };
    route.link = [url](TournamentLoop& loop) -> std::unique_ptr<TournamentLink> {
        return std::make_unique<BrowserWebSocketLink>(loop, url);
    };
    return route;
}
