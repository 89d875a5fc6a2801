/*
 * Checks the wire format from both ends: messages are encoded, decoded and compared, and
 * hand-built bytes must fail with a given error. A frame is a four-byte length, a version byte, a
 * two-byte type and the payload, with numbers stored lowest byte first; the length counts what
 * follows it. parseFrame and decode take bytes already at hand, while FrameBuffer takes a stream
 * in pieces and passes complete frames to a callback. PeerUpdate bytes and host:port texts are
 * tested on their own.
 */
#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/FrameBuffer.h"
#include "protocol/HostPort.h"
#include "protocol/Limits.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace protocol;

namespace {

// Message needs a TYPE and an operator==. The ASSERT leaves only this helper, so after a failed
// decode the calling test still goes on to its next message.
template <typename Message> void expectRoundTrip(const Message& message) {
    const std::vector<uint8_t> bytes = encode(message);
    const auto decoded = decode<Message>(bytes);
    ASSERT_TRUE(decoded.ok()) << describe(Message::TYPE) << ": " << describe(decoded.error);
    EXPECT_EQ(decoded.message, message) << describe(Message::TYPE);
    // Every frame also survives being cut anywhere: the stream reader waits for the rest.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // An 11-byte ping is cut at 0 to 10. Reporting an error for one of these would refuse a
        // good frame that is merely slow to arrive.
        EXPECT_EQ(parseFrame(bytes.data(), cut).status, FrameView::Status::INCOMPLETE)
            << describe(Message::TYPE) << " cut at " << cut;
    }
}

PlayerInfo player(const std::string& name, const std::string& id, bool bot) {
    return PlayerInfo{name, id, "https://img.example/" + id + ".png", bot};
}

} // namespace

TEST(ProtocolFrame, everyMessageRoundTrips) {
    Hello hello{"Ann", "1.0", Sha256::of("banks")};
    expectRoundTrip(hello);
    expectRoundTrip(FindMatch{});
    expectRoundTrip(CancelMatch{});
    expectRoundTrip(SendPeerData{"t-1", "p-1", PeerUpdate{PeerUpdate::Kind::SCORE, 1250}.toBytes()});
    expectRoundTrip(ReportScore{"t-1", "p-1", 4294967295u});
    expectRoundTrip(Forfeit{"t-1", "p-1"});
    expectRoundTrip(SubmitLeaderboardScore{"total", -5});
    expectRoundTrip(QueryLeaderboard{"total"});
    expectRoundTrip(Ping{77});
    expectRoundTrip(Welcome{"p-1", "1.0"});
    expectRoundTrip(Refused{ErrorCode::BANK_MISMATCH, "your word database differs"});
    expectRoundTrip(MatchQueued{8});
    expectRoundTrip(MatchCancelled{});
    expectRoundTrip(TournamentStart{
        "t-1", "Versus", 120, 0xdeadbeef, false, {player("Ann", "p-1", false), player("Robo", "b-1", true)}});
    expectRoundTrip(PeerData{"t-1", player("Ann", "p-1", false), {1, 2, 3}});
    expectRoundTrip(
        TournamentEnd{"t-1", EndReason::ALL_FINISHED, {{"p-1", "Ann", 900, false}, {"p-2", "Bo", 0, true}}});
    expectRoundTrip(Error{ErrorCode::SCORE_DECREASED, MessageType::REPORT_SCORE, "score went down"});
    LeaderboardTop top{"total", {}};
    for (int i = 0; i < 20; ++i) {
        top.entries.push_back({"player" + std::to_string(i), 1000 - i});
    }
    expectRoundTrip(top);
    expectRoundTrip(Pong{77});
}

// A hello carrying a revision of 0 (no client writes one; found by the fuzzer) reads as revision 1,
// which is then written as an old client writes it, and reads back the same.
TEST(ProtocolFrame, aHelloWithARevisionBelowTwoReadsAsRevisionOne) {
    Hello hello{"Ann", "1.0", Sha256::of("banks")};
    // Set by hand so that the frame ends in the two revision bytes, which are then both zeroed to
    // make a 0.
    hello.revision = 2;
    std::vector<uint8_t> bytes = encode(hello);
    bytes[bytes.size() - 1] = 0;
    bytes[bytes.size() - 2] = 0;
    const auto decoded = decode<Hello>(bytes);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.message.revision, 1);
    expectRoundTrip(decoded.message);
}

TEST(ProtocolFrame, headerBytesAreAsDocumented) {
    // Four different token bytes expose the byte order. The 7 counts one version byte, two type
    // bytes and four token bytes; then come version 1, type 9 and the token from its low end, 11
    // bytes in all.
    const std::vector<uint8_t> bytes = encode(Ping{0x04030201});
    EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 0, 0, 0, 1, 9, 0, 1, 2, 3, 4}));
}

TEST(ProtocolFrame, streamYieldsFramesOneAfterAnother) {
    std::vector<uint8_t> stream = encode(Ping{1});
    const std::vector<uint8_t> second = encode(Forfeit{"t", "p"});
    stream.insert(stream.end(), second.begin(), second.end());
    // parseFrame reports the first frame and leaves the rest alone. frameSize includes the four
    // length bytes, 11 for this ping, so adding it to the start lands exactly on the next frame.
    const FrameView first = parseFrame(stream.data(), stream.size());
    ASSERT_EQ(first.status, FrameView::Status::FRAME);
    EXPECT_EQ(first.type, MessageType::PING);
    const FrameView next = parseFrame(stream.data() + first.frameSize, stream.size() - first.frameSize);
    ASSERT_EQ(next.status, FrameView::Status::FRAME);
    EXPECT_EQ(decode<Forfeit>(next).message, (Forfeit{"t", "p"}));
}

struct MalformedCase {
    const char* what;
    std::vector<uint8_t> bytes;
    DecodeError expected;
};

TEST(ProtocolFrame, malformedFramesAreRefusedWithTheirError) {
    std::vector<uint8_t> longName = encode(Hello{"", "1", {}});
    longName[7] = MAX_PLAYER_NAME + 1; // the name's declared byte count
    std::vector<uint8_t> badFlag = encode(TournamentStart{"t", "n", 1, 2, false, {}});
    // With no players the frame ends in this flag and then the player count, which is the byte
    // changed below. A player in the list would move both.
    badFlag[badFlag.size() - 2] = 2; // gameControlled
    std::vector<uint8_t> manyPlayers = encode(TournamentStart{"t", "n", 1, 2, false, {}});
    // The count claims more players than allowed while none follow. TOO_MANY_ITEMS instead of
    // TRUNCATED means the count is checked before the first player is read.
    manyPlayers.back() = MAX_PLAYERS + 1;
    std::vector<uint8_t> extra = encode(Ping{1});
    extra.push_back(0);
    // The length grows from 7 to 8 with the added byte, so the frame is whole and the ping inside
    // leaves a byte over. The stray-byte row keeps the 7, so its byte lies outside the frame.
    extra[0] += 1;
    std::vector<uint8_t> shortPing = encode(Ping{1});
    shortPing.pop_back();
    // Length and bytes shrink together, from 7 to 6, so the frame is complete but its token has
    // three bytes left of four.
    shortPing[0] -= 1;

    // Read from the low byte, {0x01, 0x40, 0, 0} is 0x4001, or 16385. Both oversized rows hold far
    // fewer bytes than they declare, so the size must be refused before the rest is waited for.
    const std::vector<MalformedCase> cases = {
        {"shorter than a length", {3, 0, 0}, DecodeError::TRUNCATED},
        {"header cut", {7, 0, 0, 0, 1, 9}, DecodeError::TRUNCATED},
        {"declared length below the header", {2, 0, 0, 0, 1, 9}, DecodeError::LENGTH_TOO_SMALL},
        {"1 GiB declared length", {0, 0, 0, 0x40}, DecodeError::FRAME_TOO_LARGE},
        {"one byte over the cap", {0x01, 0x40, 0, 0, 1, 9, 0}, DecodeError::FRAME_TOO_LARGE},
        {"version 0", {3, 0, 0, 0, 0, 2, 0}, DecodeError::BAD_VERSION},
        {"version 2", {3, 0, 0, 0, 2, 2, 0}, DecodeError::BAD_VERSION},
        {"unknown type 0", {3, 0, 0, 0, 1, 0, 0}, DecodeError::UNKNOWN_TYPE},
        {"unknown type 500", {3, 0, 0, 0, 1, 0xf4, 0x01}, DecodeError::UNKNOWN_TYPE},
        {"field cut by the length", shortPing, DecodeError::TRUNCATED},
        {"bytes after the last field", extra, DecodeError::TRAILING_BYTES},
        {"string above its limit", longName, DecodeError::FIELD_TOO_LONG},
        {"flag of 2", badFlag, DecodeError::BAD_BOOL},
        {"too many players", manyPlayers, DecodeError::TOO_MANY_ITEMS},
        {"a whole frame plus a stray byte",
         [] {
             auto b = encode(Ping{1});
             b.push_back(7);
             return b;
         }(),
         DecodeError::TRAILING_BYTES},
    };
    for (const MalformedCase& c : cases) {
        // Decodes as the type the frame names, since asking for another could give WRONG_TYPE and
        // hide the error under test. Rows under seven bytes have no full type and use 9, the ping.
        const uint16_t type = c.bytes.size() >= 7 ? uint16_t(c.bytes[5] | (c.bytes[6] << 8)) : 9;
        DecodeError error = DecodeError::NONE;
        switch (static_cast<MessageType>(type)) {
        case MessageType::HELLO:
            error = decode<Hello>(c.bytes).error;
            break;
        case MessageType::TOURNAMENT_START:
            error = decode<TournamentStart>(c.bytes).error;
            break;
        default:
            error = decode<Ping>(c.bytes).error;
        }
        EXPECT_EQ(error, c.expected) << c.what << ": got " << describe(error);
    }
}

TEST(ProtocolFrame, oversizedLengthIsRefusedFromFourBytesAlone) {
    const uint8_t declared[4] = {0xff, 0xff, 0xff, 0xff};
    // Adding the four length bytes to 0xffffffff in 32 bits would wrap to 3 and slip under the cap
    // of 1024, so this value also tests the arithmetic.
    const FrameView view = parseFrame(declared, sizeof declared, 1024);
    EXPECT_EQ(view.status, FrameView::Status::ERROR);
    EXPECT_EQ(view.error, DecodeError::FRAME_TOO_LARGE);
}

// The cap is the largest length allowed, not the first one refused: a frame declaring exactly the
// cap is read, by the parser and by the stream buffer the server reads with; one byte more is not.
TEST(ProtocolFrame, aFrameDeclaringExactlyTheCapIsReadAndOneByteMoreIsRefused) {
    for (const uint32_t cap : {MIN_DECLARED_LENGTH + 1, uint32_t(64), uint32_t(1024), DEFAULT_MAX_FRAME}) {
        for (const uint32_t declared : {cap, cap + 1}) {
            std::vector<uint8_t> frame = encode(Ping{7});
            // Cuts or pads the ping to the declared size plus the four length bytes, 1028 for
            // 1024. The payload need not decode, as only the length is judged here.
            frame.resize(size_t(declared) + 4, 0);
            for (int i = 0; i < 4; ++i)
                frame[i] = static_cast<uint8_t>(declared >> (8 * i));
            const bool fits = declared <= cap;
            const FrameView view = parseFrame(frame.data(), frame.size(), cap);
            EXPECT_EQ(view.status, fits ? FrameView::Status::FRAME : FrameView::Status::ERROR)
                << "declared " << declared << " under a cap of " << cap;
            EXPECT_EQ(view.frameSize, fits ? frame.size() : 0u);

            FrameBuffer buffer(cap);
            int read = 0;
            const DecodeError error = buffer.feed(frame.data(), frame.size(), [&](const FrameView&) {
                ++read;
                return true;
            });
            EXPECT_EQ(error, fits ? DecodeError::NONE : DecodeError::FRAME_TOO_LARGE)
                << "declared " << declared << " under a cap of " << cap;
            EXPECT_EQ(read, fits ? 1 : 0);
        }
    }
}

TEST(ProtocolFrame, aFrameOfAnotherTypeIsNotTakenForTheAskedOne) {
    EXPECT_EQ(decode<Hello>(encode(Ping{1})).error, DecodeError::WRONG_TYPE);
}

TEST(PeerUpdate, bytesMatchTheGamesMessages) {
    // Three 32-bit numbers, low byte first: version 1, the kind (1 for SCORE, 2 for STRIKES) and
    // the value. 1250 is 0x04E2, hence 0xE2, 0x04.
    EXPECT_EQ(PeerUpdate({PeerUpdate::Kind::SCORE, 1250}).toBytes(),
              (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 0xE2, 0x04, 0, 0}));
    EXPECT_EQ(PeerUpdate({PeerUpdate::Kind::STRIKES, 3}).toBytes(),
              (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));

    // Version 0 is still read, and the thirteenth byte, the 9, is ignored.
    const std::vector<uint8_t> version0 = {0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 9};
    EXPECT_EQ(PeerUpdate::fromBytes(version0), (PeerUpdate{PeerUpdate::Kind::STRIKES, 3}));
    // Each of these breaks one thing: the version is above 1, the kind is neither 1 nor 2, or the
    // value is cut after two bytes.
    const std::vector<uint8_t> version2 = {2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    const std::vector<uint8_t> kind3 = {1, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0};
    const std::vector<uint8_t> tenBytes = {1, 0, 0, 0, 1, 0, 0, 0, 3, 0};
    EXPECT_FALSE(PeerUpdate::fromBytes(version2));
    EXPECT_FALSE(PeerUpdate::fromBytes(kind3));
    EXPECT_FALSE(PeerUpdate::fromBytes(tenBytes));
}

TEST(FrameBuffer, cutsAStreamInAnyPiecesAndKeepsOnlyAnUnfinishedFrame) {
    std::vector<uint8_t> stream;
    for (uint32_t token = 0; token < 5; ++token) {
        const auto frame = encode(Ping{token});
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    for (size_t piece : {size_t(1), size_t(3), size_t(7), size_t(10), stream.size()}) {
        FrameBuffer buffer;
        std::vector<uint32_t> tokens;
        for (size_t at = 0; at < stream.size(); at += piece) {
            const size_t size = std::min(piece, stream.size() - at);
            EXPECT_EQ(buffer.feed(stream.data() + at, size,
                                  [&](const FrameView& frame) {
                                      tokens.push_back(decode<Ping>(frame).message.token);
                                      return true;
                                  }),
                      DecodeError::NONE);
            // A frame is 11 bytes, so something is held back unless the total fed is a multiple of
            // 11: in pieces of 10, the second call ends at 20 and leaves 9 bytes of the second
            // ping.
            EXPECT_EQ(buffer.hasPartialFrame(), (at + size) % 11 != 0) << "piece " << piece;
        }
        EXPECT_EQ(tokens, (std::vector<uint32_t>{0, 1, 2, 3, 4})) << "piece " << piece;
    }
}

TEST(FrameBuffer, stopsWhenAskedAndAFaultSticks) {
    std::vector<uint8_t> stream = encode(Ping{1});
    const auto second = encode(Ping{2});
    stream.insert(stream.end(), second.begin(), second.end());
    FrameBuffer buffer;
    int seen = 0;
    const auto takeOne = [&](const FrameView&) {
        ++seen;
        return false;
    };
    buffer.feed(stream.data(), stream.size(), takeOne);
    EXPECT_EQ(seen, 1);
    // The bytes kept are a complete second ping, which counts as partial until it is handed over.
    // The empty feed below is enough to deliver it.
    EXPECT_TRUE(buffer.hasPartialFrame()) << "the rest waits for the next call";
    buffer.feed(nullptr, 0, takeOne);
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(buffer.hasPartialFrame());

    const uint8_t huge[4] = {0, 0, 0, 0x40};
    EXPECT_EQ(buffer.feed(huge, sizeof huge, takeOne), DecodeError::FRAME_TOO_LARGE);
    // A good frame after the fault gets the same error and no callback: once a length is refused,
    // the start of the next frame is unknown, so the buffer does not recover.
    EXPECT_EQ(buffer.feed(second.data(), second.size(), takeOne), DecodeError::FRAME_TOO_LARGE);
    EXPECT_EQ(seen, 2);
}

TEST(HostPort, namesAddressesAndBracketedIpv6AreReadAndTheRestRefused) {
    // Ports run from 0 to 65535, and brackets are dropped from the host. A bare ::1:80 is refused
    // because its last colon could belong to the address. The host and port of refused rows are
    // never compared.
    const struct {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"localhost:7477", true, "localhost", 7477},
        {"127.0.0.1:0", true, "127.0.0.1", 0},
        {"[::1]:65535", true, "::1", 65535},
        {"example.org:80", true, "example.org", 80},
        {"host", false, "", 0},
        {":80", false, "", 0},
        {"host:", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:-1", false, "", 0},
        {"host:80x", false, "", 0},
        {"::1:80", false, "", 0},
        {"[]:80", false, "", 0},
        {"[::1:80", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto parsed = parseHostPort(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->host, c.host) << c.text;
            EXPECT_EQ(parsed->port, c.port) << c.text;
        }
    }
}
