// quillory-server's WebSocket players, its metrics endpoint and its drain, against real processes
// on loopback.

#include "HttpProbe.h"
#include "ServerProcess.h"
#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <thread>

using namespace server;
using namespace std::chrono_literals;
using protocol::ErrorCode;
using protocol::PeerUpdate;

namespace {

// The Origin that web players send. Servers started without --allow-origin accept it too, as the
// tests connect to them with it.
const std::string GOOD_ORIGIN = "https://play.example.org";

// Port 0 lets the system pick free ports, so parallel runs do not collide. The tests read the
// chosen ones from webSocketPort() and metricsPort().
std::vector<std::string> withEndpoints(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--ws-listen", "127.0.0.1:0", "--metrics", "127.0.0.1:0"});
    return arguments;
}

// EXPECT is used because ASSERT only works in a function that returns void. A failure is recorded
// and the client is returned all the same. The hello must carry the server's own bank hash, since
// another one is refused with BANK_MISMATCH.
TestClient tcpPlayer(const ServerProcess& server, const std::string& name) {
    TestClient client;
    EXPECT_TRUE(client.connect("127.0.0.1", server.port()));
    EXPECT_FALSE(client.hello(name, server.bankHash()).empty()) << server.log();
    return client;
}

// Differs from tcpPlayer() only in how it connects. The hello and all later messages are the same
// over both transports.
TestClient webPlayer(const ServerProcess& server, const std::string& name) {
    TestClient client;
    EXPECT_TRUE(client.connectWebSocket("127.0.0.1", server.webSocketPort(), GOOD_ORIGIN)) << server.log();
    EXPECT_FALSE(client.hello(name, server.bankHash()).empty()) << server.log();
    return client;
}

// Reads one value from the metrics text. The series must be written as it is printed there, labels
// and quotes included. A missing series fails the test and gives -1, a value no caller expects.
double metric(const ServerProcess& server, const std::string& series) {
    const auto response = HttpProbe::get(server.metricsPort(), "/metrics");
    EXPECT_EQ(response.status, 200);
    const std::string& body = response.body;
    // The line break before and the space after make this match a whole series name at the start
    // of a line, not part of a longer name or of a comment line.
    const size_t at = body.find("\n" + series + " ");
    if (at == std::string::npos) {
        ADD_FAILURE() << series << " not in\n" << body;
        return -1;
    }
    // at is the position of the line break, so 2 more than the name's length skips the break and
    // the space. For a line "x 3", that is at + 1 + 2, where the 3 stands.
    return std::stod(body.substr(at + series.size() + 2));
}

std::pair<protocol::TournamentStart, protocol::TournamentStart> match(TestClient& first, TestClient& second) {
    first.send(protocol::FindMatch{});
    // Waiting for the queue message makes sure the first player is in the lobby before the second
    // one asks, so the two are paired with each other.
    EXPECT_TRUE(first.expect<protocol::MatchQueued>(2s));
    second.send(protocol::FindMatch{});
    auto a = first.expect<protocol::TournamentStart>(2s);
    auto b = second.expect<protocol::TournamentStart>(2s);
    EXPECT_TRUE(a && b);
    // If a start is missing, the failure is already recorded and a default record stands in, so
    // the caller can unpack the pair without reading an empty optional.
    return {a.value_or(protocol::TournamentStart{}), b.value_or(protocol::TournamentStart{})};
}

// Sends a score both ways: the peer data is what the opponent receives, and the report is what
// counts for the result. The score must not be negative, because the report casts it to unsigned.
void sendScore(TestClient& client, const protocol::TournamentStart& start, int32_t score) {
    client.send(protocol::SendPeerData{start.tournamentId, client.playerId(),
                                       PeerUpdate{PeerUpdate::Kind::SCORE, score}.toBytes()});
    client.send(protocol::ReportScore{start.tournamentId, client.playerId(), static_cast<uint32_t>(score)});
}

// What one player saw of a game. end stays empty if the time limit passed first, so check it
// before use.
struct Played {
    int sent = 0;
    int received = 0;
    std::optional<protocol::TournamentEnd> end;
};

// A rising score ten times a second until the tournament ends.
Played playToTheEnd(TestClient& client, const protocol::TournamentStart& start, std::chrono::seconds limit) {
    Played played;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto nextSend = std::chrono::steady_clock::now();
    while (!played.end && std::chrono::steady_clock::now() < deadline) {
        if (std::chrono::steady_clock::now() >= nextSend) {
            // Gives 10, 20, 30 and so on. The score has to rise, or stay equal, as a falling one
            // is refused.
            sendScore(client, start, 10 * ++played.sent);
            // Counted from the planned time and not from now, so a late round is caught up and the
            // rate stays at ten a second.
            nextSend += 100ms;
        }
        // The short wait brings the loop back to the send time even when nothing arrives. Frames
        // of other types are read and dropped.
        const auto frame = client.nextFrame(20ms);
        if (frame && TestClient::typeOf(*frame) == protocol::MessageType::PEER_DATA) {
            ++played.received;
        } else if (frame && TestClient::typeOf(*frame) == protocol::MessageType::TOURNAMENT_END) {
            played.end = protocol::decode<protocol::TournamentEnd>(*frame).message;
        }
    }
    return played;
}

} // namespace

TEST(WebSocketPlayers, meetTcpPlayersInOneLobbyAndTheMetricsFollowTheGame) {
    // The 1 s bot wait serves the lone player further down. The first two must find each other
    // within it, or a bot would take the second place.
    ServerProcess server(withEndpoints({"--tournament-seconds", "3", "--bot-wait", "1"}), "ws");
    ASSERT_TRUE(server.running()) << server.log();
    ASSERT_NE(server.webSocketPort(), 0);
    ASSERT_NE(server.metricsPort(), 0);
    // Answers 200 as long as the server is not draining; the drain test sees 503 here.
    EXPECT_EQ(HttpProbe::get(server.metricsPort(), "/healthz").status, 200);
    EXPECT_EQ(HttpProbe::get(server.metricsPort(), "/nothing").status, 404);

    TestClient page = webPlayer(server, "Pia");
    TestClient desk = tcpPlayer(server, "Dev");
    EXPECT_EQ(metric(server, "quillory_connections{transport=\"websocket\"}"), 1);
    EXPECT_EQ(metric(server, "quillory_connections{transport=\"tcp\"}"), 1);
    EXPECT_EQ(metric(server, "quillory_tournaments_running"), 0);

    page.send(protocol::FindMatch{});
    ASSERT_TRUE(page.expect<protocol::MatchQueued>(2s));
    // This read falls within the 1 s bot wait of the queued player, so keep slow steps out of this
    // stretch.
    EXPECT_EQ(metric(server, "quillory_lobby_players"), 1);
    desk.send(protocol::FindMatch{});
    const auto pageStart = page.expect<protocol::TournamentStart>(2s);
    const auto deskStart = desk.expect<protocol::TournamentStart>(2s);
    ASSERT_TRUE(pageStart && deskStart);
    EXPECT_EQ(*pageStart, *deskStart);
    EXPECT_EQ(metric(server, "quillory_tournaments_running"), 1);
    EXPECT_EQ(metric(server, "quillory_lobby_players"), 0);

    // Each sees the other's update, with the true sender.
    sendScore(page, *pageStart, 120);
    sendScore(desk, *deskStart, 80);
    const auto atDesk = desk.expect<protocol::PeerData>(2s);
    const auto atPage = page.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(atDesk && atPage);
    EXPECT_EQ(atDesk->sender.name, "Pia");
    EXPECT_EQ(atDesk->sender.id, page.playerId());
    EXPECT_EQ(PeerUpdate::fromBytes(atDesk->data), (PeerUpdate{PeerUpdate::Kind::SCORE, 120}));
    EXPECT_EQ(atPage->sender.name, "Dev");
    // Each sendScore() sends two messages, but only the peer data is relayed: 4 sent, 2 counted.
    // Both have arrived by now, so the count is settled.
    EXPECT_EQ(metric(server, "quillory_messages_relayed_total"), 2);
    EXPECT_EQ(metric(server, "quillory_relay_latency_seconds_count"), 2);

    // A lone browser player gets the bot after its wait.
    TestClient lone = webPlayer(server, "Lou");
    lone.send(protocol::FindMatch{});
    // 3 s covers the 1 s bot wait with room to spare.
    ASSERT_TRUE(lone.expect<protocol::TournamentStart>(3s));
    EXPECT_EQ(metric(server, "quillory_bots_started_total"), 1);

    // This pair's 3 s game went on while the lone player waited, so its end may already be there
    // to read.
    const auto pageEnd = page.expect<protocol::TournamentEnd>(5s);
    const auto deskEnd = desk.expect<protocol::TournamentEnd>(5s);
    ASSERT_TRUE(pageEnd && deskEnd);
    EXPECT_EQ(*pageEnd, *deskEnd);
    EXPECT_EQ(pageEnd->reason, protocol::EndReason::TIME_UP);
    ASSERT_EQ(pageEnd->ranking.size(), 2u);
    EXPECT_EQ(pageEnd->ranking[0].playerId, page.playerId());
    EXPECT_EQ(pageEnd->ranking[0].score, 120u);
    EXPECT_EQ(pageEnd->ranking[1].score, 80u);
    lone.close();
    desk.close();
    // The server notices a closed connection in its own time, so the counts need a moment to
    // settle.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(metric(server, "quillory_connections{transport=\"tcp\"}"), 0);
    // Two web players were connected; closing one leaves the page.
    EXPECT_EQ(metric(server, "quillory_connections{transport=\"websocket\"}"), 1);
}

// Two players play on their own threads while this thread runs the refused cases one by one. A
// case that held up the server would show in the pair's count of received updates or in a missing
// end.
TEST(WebSocketPlayers, hostileInputIsRefusedWhileAnHonestPairFinishes) {
    // The short read time-out and the 1024 byte cap keep the cases quick and small. The 60 s bot
    // wait keeps bots out of the pair's game.
    ServerProcess server(
        withEndpoints({"--tournament-seconds", "4", "--bot-wait", "60", "--read-timeout", "1", "--max-frame",
                       "1024", "--allow-origin", GOOD_ORIGIN, "--allow-origin", "http://localhost:8080"}),
        "ws-hostile");
    ASSERT_TRUE(server.running()) << server.log();
    TestClient page = webPlayer(server, "Pia");
    TestClient desk = tcpPlayer(server, "Dev");
    const auto [pageStart, deskStart] = match(page, desk);
    Played pagePlayed, deskPlayed;
    // The init-capture copies the start record, since C++17 does not let a lambda capture a
    // structured binding. Until the join, each client and its Played belong to one thread alone.
    std::thread pagePlays([&, start = pageStart] { pagePlayed = playToTheEnd(page, start, 9s); });
    std::thread deskPlays([&, start = deskStart] { deskPlayed = playToTheEnd(desk, start, 9s); });

    const uint16_t port = server.webSocketPort();
    // Checks the whole refusal: the reason is sent first, so the client can learn it, and then the
    // connection is closed.
    const auto refusedWith = [&](TestClient& client, ErrorCode code) {
        const auto refused = client.expect<protocol::Refused>(2s);
        return refused && refused->reason == code && client.closedWithin(2s);
    };
    // Completes a valid handshake, so that a case can go on to send frames of its own. rfind()
    // from position 0 can only match at the start, which makes it a starts-with test.
    const auto openRaw = [&](HttpProbe& raw) {
        return raw.connect(port) && raw.send(HttpProbe::upgradeRequest(GOOD_ORIGIN)) &&
               raw.readHead(2s).rfind("HTTP/1.1 101", 0) == 0;
    };
    // Each case is a function, so it runs only when the loop calls it, on a connection of its own.
    // It returns true if the server refused as the name says.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"an origin not allowed is answered 403",
         [&] {
             HttpProbe raw;
             return raw.connect(port) && raw.send(HttpProbe::upgradeRequest("https://evil.example")) &&
                    raw.readHead(2s).rfind("HTTP/1.1 403", 0) == 0;
         }},
        {"a handshake without an origin is answered 403",
         [&] {
             HttpProbe raw;
             std::string request = HttpProbe::upgradeRequest("");
             // Takes out the whole header line: 7 characters for the name and colon, 1 space and 2
             // for the line end.
             request.erase(request.find("Origin:"), 10);
             return raw.connect(port) && raw.send(request) && raw.readHead(2s).rfind("HTTP/1.1 403", 0) == 0;
         }},
        {"a plain HTTP request is answered 426",
         [&] {
             HttpProbe raw;
             return raw.connect(port) && raw.send("GET /play HTTP/1.1\r\nHost: x\r\n\r\n") &&
                    raw.readHead(2s).rfind("HTTP/1.1 426", 0) == 0;
         }},
        {"bytes that are no request are answered 400",
         [&] {
             HttpProbe raw;
             // The length is given because the bytes include zeros, where a plain C string would
             // stop. The blank line at the end completes the request head, so the server can
             // answer without waiting for more.
             return raw.connect(port) && raw.send(std::string("\x16\x03\x01\x02\x00\x01\x00\r\n\r\n", 11)) &&
                    raw.readHead(2s).rfind("HTTP/1.1 400", 0) == 0;
         }},
        {"an upgrade with a bad key is answered 400",
         [&] {
             HttpProbe raw;
             std::string request = HttpProbe::upgradeRequest(GOOD_ORIGIN);
             // 19 is the length of the header name with its colon and space. A valid key is 16
             // bytes, or 24 Base64 characters; 40 letters decode to 30 bytes, which is good Base64
             // of the wrong length.
             request.replace(request.find("Sec-WebSocket-Key: ") + 19, 24, std::string(40, 'A'));
             return raw.connect(port) && raw.send(request) && raw.readHead(2s).rfind("HTTP/1.1 400", 0) == 0;
         }},
        {"a handshake left unfinished is cut off by the read time-out",
         [&] {
             HttpProbe raw;
             const auto began = std::chrono::steady_clock::now();
             // Without the blank line the request head never ends. The lower bound of 900 ms shows
             // that the server waited for its 1 s time-out and did not refuse at once.
             return raw.connect(port) && raw.send("GET /play HTTP/1.1\r\nHost: x\r\n") &&
                    raw.closedWithin(3s) && std::chrono::steady_clock::now() - began >= 900ms;
         }},
        {"a text message is refused as malformed",
         [&] {
             // The compare starts at 5 to pass over the four length bytes and the one after them,
             // which brings it to the type. The close frame's two bytes are 0x03e8, or 1000,
             // WebSocket's code for a normal close.
             HttpProbe raw;
             // REFUSED (type 65) with MALFORMED_FRAME as a binary message, then the close frame.
             return openRaw(raw) && raw.send(HttpProbe::clientFrame(0x1, "hello")) &&
                    raw.readServerFrame(2s).compare(5, 4, std::string("\x41\x00\x01\x00", 4)) == 0 &&
                    raw.readServerFrame(2s) == std::string("\x03\xe8", 2);
         }},
        {"an unmasked client frame ends the connection",
         [&] {
             HttpProbe raw;
             const std::string ping = {5, 0, 0, 0, 1, 9, 0, 0, 0, 0, 0};
             // WebSocket requires clients to mask their frames; the false turns masking off.
             return openRaw(raw) && raw.send(HttpProbe::clientFrame(0x2, ping, false)) &&
                    raw.closedWithin(3s);
         }},
        {"a flood of pings, which WebSocket answers itself, ends the connection",
         [&] {
             HttpProbe raw;
             std::string pings;
             // 0x9 is WebSocket's own ping, not the protocol's Ping message. All 300 are joined
             // first and go out in one send.
             for (int i = 0; i < 300; ++i) {
                 pings += HttpProbe::clientFrame(0x9, "ping");
             }
             return openRaw(raw) && raw.send(pings) && raw.closedWithin(3s);
         }},
        {"a message over the frame cap ends the connection",
         [&] {
             TestClient client;
             // 4096 bytes against a cap of 1024. Here the connection ends without a Refused
             // message, unlike the last case, where a small message only declares a large length.
             return client.connectWebSocket("127.0.0.1", port, GOOD_ORIGIN) &&
                    client.sendBytes(std::vector<uint8_t>(4096, 0)) && !client.nextFrame(2s) &&
                    client.closedWithin(1s);
         }},
        {"a message with two frames is refused as malformed",
         [&] {
             TestClient client;
             // Each ping is valid alone; it is the second one in the same message that breaks the
             // rule of one frame per message.
             auto twoPings = protocol::encode(protocol::Ping{1});
             const auto second = protocol::encode(protocol::Ping{2});
             twoPings.insert(twoPings.end(), second.begin(), second.end());
             return client.connectWebSocket("127.0.0.1", port, GOOD_ORIGIN) && client.sendBytes(twoPings) &&
                    refusedWith(client, ErrorCode::MALFORMED_FRAME);
         }},
        {"half a frame in a message is refused as malformed",
         [&] {
             TestClient client;
             // A WebSocket message arrives whole, so the missing byte cannot follow later as it
             // could on a TCP stream.
             auto ping = protocol::encode(protocol::Ping{1});
             ping.pop_back();
             return client.connectWebSocket("127.0.0.1", port, GOOD_ORIGIN) && client.sendBytes(ping) &&
                    refusedWith(client, ErrorCode::MALFORMED_FRAME);
         }},
        {"a request before the hello is refused",
         [&] {
             TestClient client;
             return client.connectWebSocket("127.0.0.1", port, GOOD_ORIGIN) &&
                    client.send(protocol::FindMatch{}) && refusedWith(client, ErrorCode::HELLO_REQUIRED);
         }},
        {"a hello with other word banks is refused",
         [&] {
             TestClient client;
             return client.connectWebSocket("127.0.0.1", port, GOOD_ORIGIN) &&
                    client.send(protocol::Hello{"Eve", "test", protocol::Sha256Digest{}}) &&
                    refusedWith(client, ErrorCode::BANK_MISMATCH);
         }},
        {"a declared length over the cap is refused from its four bytes",
         [&] {
             TestClient client;
             // The length is little-endian, so these four bytes mean 0x40000000, about a billion.
             // Read the other way round they would be 64 and under the cap.
             return client.connectWebSocket("127.0.0.1", port, GOOD_ORIGIN) &&
                    client.sendBytes({0, 0, 0, 0x40, 1, 9, 0}) &&
                    refusedWith(client, ErrorCode::FRAME_TOO_LARGE);
         }},
    };
    for (const auto& [name, refused] : cases) {
        // EXPECT and not ASSERT: leaving the test here would destroy two threads not yet joined,
        // which terminates the process.
        EXPECT_TRUE(refused()) << name;
    }

    // The joins must come before pagePlayed and deskPlayed are read, as the threads write them
    // until they finish.
    pagePlays.join();
    deskPlays.join();
    for (const Played* played : {&pagePlayed, &deskPlayed}) {
        ASSERT_TRUE(played->end) << server.log();
        EXPECT_EQ(played->end->reason, protocol::EndReason::TIME_UP);
        // Ten a second for 4 s is about 40, so 25 leaves room for a slow machine.
        EXPECT_GE(played->received, 25) << "the other's updates all through the tournament";
    }
    // These are lower bounds, not exact counts. The two cases answered 403 account for the 2 here,
    // and the message and the declared length over the cap for the 2 under FRAME_TOO_LARGE.
    EXPECT_GE(metric(server, "quillory_refusals_total{reason=\"ORIGIN_NOT_ALLOWED\"}"), 2);
    EXPECT_GE(metric(server, "quillory_refusals_total{reason=\"BAD_HANDSHAKE\"}"), 3);
    EXPECT_GE(metric(server, "quillory_refusals_total{reason=\"MALFORMED_FRAME\"}"), 4);
    EXPECT_GE(metric(server, "quillory_refusals_total{reason=\"FRAME_TOO_LARGE\"}"), 2);
    EXPECT_GE(metric(server, "quillory_refusals_total{reason=\"READ_TIMEOUT\"}"), 1);
}

TEST(Drain, letsTheRunningTournamentFinishRefusesNewPlayersAndExitsZero) {
    // The 30 s drain limit is far beyond the 3 s game, so the pair's game ends by its own time and
    // not by the limit.
    ServerProcess server(
        withEndpoints({"--tournament-seconds", "3", "--bot-wait", "30", "--drain-seconds", "30"}), "drain");
    ASSERT_TRUE(server.running()) << server.log();
    TestClient page = webPlayer(server, "Pia");
    TestClient desk = tcpPlayer(server, "Dev");
    TestClient idle = tcpPlayer(server, "Idle");
    const auto [pageStart, deskStart] = match(page, desk);

    server.signal(SIGTERM);
    // Waiting for this refusal also makes sure the drain has begun before the health and metrics
    // checks below.
    const auto idleRefused = idle.expect<protocol::Refused>(2s);
    ASSERT_TRUE(idleRefused);
    EXPECT_EQ(idleRefused->reason, ErrorCode::SHUTTING_DOWN);
    EXPECT_EQ(HttpProbe::get(server.metricsPort(), "/healthz").status, 503);
    EXPECT_EQ(metric(server, "quillory_draining"), 1);
    // Both listeners still accept connections during a drain, so a late player gets a reason in
    // answer to the hello instead of a failed connect.
    for (bool webSocket : {false, true}) {
        TestClient late;
        ASSERT_TRUE(webSocket ? late.connectWebSocket("127.0.0.1", server.webSocketPort(), GOOD_ORIGIN)
                              : late.connect("127.0.0.1", server.port()));
        late.send(protocol::Hello{"Late", "test", server.bankHash()});
        const auto refused = late.expect<protocol::Refused>(2s);
        ASSERT_TRUE(refused) << "over WebSocket " << webSocket;
        EXPECT_EQ(refused->reason, ErrorCode::SHUTTING_DOWN);
    }

    // The pair plays on to the end of its time, with its results.
    sendScore(page, pageStart, 50);
    const auto relayed = desk.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->sender.id, page.playerId());
    // For each player the result comes first and the refusal after it, so nobody loses the ranking
    // to the shutdown.
    for (TestClient* client : {&page, &desk}) {
        const auto end = client->expect<protocol::TournamentEnd>(5s);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->reason, protocol::EndReason::TIME_UP);
        ASSERT_EQ(end->ranking.size(), 2u);
        EXPECT_EQ(end->ranking[0].score, 50u);
        const auto refused = client->expect<protocol::Refused>(2s);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->reason, ErrorCode::SHUTTING_DOWN);
    }
    // The server exits once its last game is over, long before the 30 s limit.
    EXPECT_EQ(server.waitForExit(5s), 0) << server.log();
}

TEST(Drain, endsTournamentsWithTheirResultsAtItsLimitAndASecondSignalExitsAtOnce) {
    {
        // A 1 s drain limit against a 60 s game: only the limit can end it within the 4 s allowed
        // below.
        ServerProcess server({"--tournament-seconds", "60", "--bot-wait", "30", "--drain-seconds", "1"},
                             "limit");
        ASSERT_TRUE(server.running()) << server.log();
        TestClient ann = tcpPlayer(server, "Ann");
        TestClient bo = tcpPlayer(server, "Bo");
        const auto [annStart, boStart] = match(ann, bo);
        sendScore(bo, boStart, 70);
        // Once the update is here, the server is known to have handled it before the signal is
        // sent.
        ASSERT_TRUE(ann.expect<protocol::PeerData>(2s));
        const auto signalled = std::chrono::steady_clock::now();
        server.signal(SIGTERM);
        const auto end = ann.expect<protocol::TournamentEnd>(4s);
        ASSERT_TRUE(end);
        EXPECT_GE(std::chrono::steady_clock::now() - signalled, 900ms) << "played on through the drain";
        EXPECT_EQ(end->reason, protocol::EndReason::SERVER_STOPPING);
        ASSERT_EQ(end->ranking.size(), 2u);
        EXPECT_EQ(end->ranking[0].playerId, bo.playerId());
        EXPECT_EQ(end->ranking[0].score, 70u);
        EXPECT_EQ(server.waitForExit(5s), 0) << server.log();
    }
    {
        // With 60 s for both the game and the drain, only the second signal can explain an exit
        // within 1 s.
        ServerProcess server({"--tournament-seconds", "60", "--bot-wait", "30", "--drain-seconds", "60"},
                             "twice");
        ASSERT_TRUE(server.running()) << server.log();
        TestClient ann = tcpPlayer(server, "Ann");
        TestClient bo = tcpPlayer(server, "Bo");
        match(ann, bo);
        server.signal(SIGTERM);
        // The pause lets the server take the first signal on its own before the second arrives.
        std::this_thread::sleep_for(200ms);
        server.signal(SIGINT);
        // The exit code tells the two ways out apart: 0 after a drain, 1 when it is cut short. The
        // second signal need not be the same as the first.
        EXPECT_EQ(server.waitForExit(1s), 1) << server.log();
    }
}
