// libFuzzer target: any bytes as a stream from a client. The frame decoder cuts it into frames;
// every frame's payload goes through every message parser, and what a parser takes must encode
// back to a frame that decodes to the same message. The same bytes are then fed, in two pieces, to
// a server Connection, which must refuse or answer them without crashing or tripping a sanitizer.

#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/ServerMessages.h"
#include "service/Connection.h"
#include "service/Log.h"
#include "service/Service.h"
#include "service/VirtualTimers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

template <typename Message> void parseAndRoundTrip(const protocol::FrameView& frame) {
    const auto decoded = protocol::decodePayload<Message>(frame.payload, frame.payloadSize);
    if (!decoded.ok()) {
        return;
    }
    const auto again = protocol::decode<Message>(protocol::encode(decoded.message), 1 << 24);
    if (!again.ok() || !(again.message == decoded.message)) {
        std::abort();
    }
}

void everyParser(const protocol::FrameView& frame) {
    using namespace protocol;
    parseAndRoundTrip<Hello>(frame);
    parseAndRoundTrip<FindMatch>(frame);
    parseAndRoundTrip<CancelMatch>(frame);
    parseAndRoundTrip<SendPeerData>(frame);
    parseAndRoundTrip<ReportScore>(frame);
    parseAndRoundTrip<Forfeit>(frame);
    parseAndRoundTrip<SubmitLeaderboardScore>(frame);
    parseAndRoundTrip<QueryLeaderboard>(frame);
    parseAndRoundTrip<Ping>(frame);
    parseAndRoundTrip<Welcome>(frame);
    parseAndRoundTrip<Refused>(frame);
    parseAndRoundTrip<MatchQueued>(frame);
    parseAndRoundTrip<MatchCancelled>(frame);
    parseAndRoundTrip<TournamentStart>(frame);
    parseAndRoundTrip<PeerData>(frame);
    parseAndRoundTrip<TournamentEnd>(frame);
    parseAndRoundTrip<Error>(frame);
    parseAndRoundTrip<LeaderboardTop>(frame);
    parseAndRoundTrip<Pong>(frame);
}

struct NullTransport : server::Connection::Transport {
    void send(std::vector<uint8_t>) override {}
    void close() override {}
};

// Kept across inputs for speed, made afresh now and then so that the in-memory recordings and
// leaderboards do not grow without end.
constexpr int INPUTS_PER_SERVICE = 5000;
std::unique_ptr<server::VirtualTimers> gTimers;
std::unique_ptr<server::Service> gService;
int gInputs = 0;

void freshService() {
    gService.reset();
    gTimers = std::make_unique<server::VirtualTimers>();
    server::ServiceConfig config;
    config.bankHash = {}; // all zero: a fuzzed hello can match it
    config.botWait = std::chrono::milliseconds(0);
    gService = std::make_unique<server::Service>(config, *gTimers);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    server::Log::setSink([](server::LogLevel, const std::string&) {});
    freshService();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (++gInputs % INPUTS_PER_SERVICE == 0) {
        freshService();
    }
    size_t used = 0;
    while (used < size) {
        const protocol::FrameView frame = protocol::parseFrame(data + used, size - used);
        if (frame.status != protocol::FrameView::Status::FRAME) {
            break;
        }
        everyParser(frame);
        used += frame.frameSize;
    }

    NullTransport transport;
    {
        server::Connection connection(*gService, transport, "fuzz");
        const size_t half = size / 2;
        connection.receive(data, half);
        gTimers->advance(std::chrono::seconds(1));
        connection.receive(data + half, size - half);
    }
    gTimers->advance(std::chrono::minutes(3)); // lets any tournament it made run out
    return 0;
}
