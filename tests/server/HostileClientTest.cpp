// Hostile clients against a real quillory-server while an honest pair plays a whole tournament.

#include "ServerProcess.h"
#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

using namespace server;
using namespace std::chrono_literals;
using protocol::ErrorCode;
using protocol::PeerUpdate;

namespace {

constexpr int IDLE_CONNECTIONS = 2000;
constexpr int CONNECTION_CAP = 1500;
constexpr int TOURNAMENT_SECONDS = 7;
// The growth of the server's RSS allowed through the whole run. A sanitized server keeps shadow
// memory and a quarantine of freed blocks, so its bound is looser.
#if defined(__SANITIZE_ADDRESS__)
constexpr long RSS_GROWTH_KIB = 512 * 1024;
#else
constexpr long RSS_GROWTH_KIB = 40 * 1024;
#endif

struct HonestResult {
    int updatesSent = 0;
    int updatesReceived = 0;
    int errors = 0;
    std::optional<protocol::TournamentEnd> end;
};

// Sends a rising score ten times a second and reads everything until the tournament ends.
void playHonestly(TestClient& client, const protocol::TournamentStart& start, HonestResult& result) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TOURNAMENT_SECONDS + 5);
    auto nextSend = std::chrono::steady_clock::now();
    int32_t score = 0;
    while (std::chrono::steady_clock::now() < deadline && !result.end) {
        if (std::chrono::steady_clock::now() >= nextSend) {
            score += 25;
            client.send(protocol::SendPeerData{start.tournamentId, client.playerId(),
                                               PeerUpdate{PeerUpdate::Kind::SCORE, score}.toBytes()});
            client.send(
                protocol::ReportScore{start.tournamentId, client.playerId(), static_cast<uint32_t>(score)});
            ++result.updatesSent;
            nextSend += 100ms;
        }
        const auto frame = client.nextFrame(20ms);
        if (!frame) {
            continue;
        }
        switch (TestClient::typeOf(*frame)) {
        case protocol::MessageType::PEER_DATA:
            ++result.updatesReceived;
            break;
        case protocol::MessageType::ERROR:
            // An update sent as the clock ran out may arrive after the end: not a fault.
            result.errors +=
                protocol::decode<protocol::Error>(*frame).message.code != ErrorCode::NOT_IN_TOURNAMENT;
            break;
        case protocol::MessageType::TOURNAMENT_END:
            result.end = protocol::decode<protocol::TournamentEnd>(*frame).message;
            break;
        default:
            break;
        }
    }
}

TestClient welcomed(const ServerProcess& server, const std::string& name, int receiveBuffer = 0) {
    TestClient client;
    EXPECT_TRUE(client.connect("127.0.0.1", server.port(), receiveBuffer));
    EXPECT_FALSE(client.hello(name, server.bankHash()).empty());
    return client;
}

std::pair<protocol::TournamentStart, protocol::TournamentStart> match(TestClient& a, TestClient& b) {
    a.send(protocol::FindMatch{});
    a.expect<protocol::MatchQueued>(2s);
    b.send(protocol::FindMatch{});
    auto first = a.expect<protocol::TournamentStart>(2s);
    auto second = b.expect<protocol::TournamentStart>(2s);
    EXPECT_TRUE(first && second);
    return {first.value_or(protocol::TournamentStart{}), second.value_or(protocol::TournamentStart{})};
}

// What is left until deadline, never less than nothing.
std::chrono::milliseconds timeLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max(left, 0ms);
}

void raiseDescriptorLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 3 * IDLE_CONNECTIONS);
    setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace

TEST(HostileClients, areRefusedOrLimitedWhileAnHonestPairFinishes) {
    raiseDescriptorLimit();
    ServerProcess server({"--tournament-seconds", std::to_string(TOURNAMENT_SECONDS), "--bot-wait", "60",
                          "--max-output", "32768", "--socket-buffer", "16384", "--idle-timeout", "3",
                          "--read-timeout", "2", "--rate", "100", "--burst", "200", "--max-connections",
                          std::to_string(CONNECTION_CAP),
                          // a line for each connection's end, which the checks below read
                          "--log-level", "debug"},
                         "hostile");
    ASSERT_TRUE(server.running()) << server.log();
    const long baselineKiB = server.residentKiB();

    TestClient ann = welcomed(server, "Ann");
    TestClient bo = welcomed(server, "Bo");
    const auto [annStart, boStart] = match(ann, bo);
    HonestResult annResult, boResult;
    std::thread annPlays([&, start = annStart] { playHonestly(ann, start, annResult); });
    std::thread boPlays([&, start = boStart] { playHonestly(bo, start, boResult); });

    // A 1 GiB declared length is refused from its four bytes.
    TestClient huge;
    ASSERT_TRUE(huge.connect("127.0.0.1", server.port()));
    huge.sendBytes({0, 0, 0, 0x40, 1, 1, 0});
    const auto tooLarge = huge.expect<protocol::Refused>(2s);
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->reason, ErrorCode::FRAME_TOO_LARGE);
    EXPECT_TRUE(huge.closedWithin(2s));

    // Half a frame, then silence: cut off by the read time-out, not held for the idle one.
    TestClient slow;
    ASSERT_TRUE(slow.connect("127.0.0.1", server.port()));
    slow.sendBytes({20, 0, 0, 0, 1});
    const auto slowStart = std::chrono::steady_clock::now();

    // Random bytes: refused, or cut off by the read time-out.
    std::mt19937 random(7);
    std::vector<TestClient> noise(4);
    for (TestClient& client : noise) {
        std::vector<uint8_t> bytes(4096);
        for (uint8_t& byte : bytes) {
            byte = static_cast<uint8_t>(random());
        }
        ASSERT_TRUE(client.connect("127.0.0.1", server.port()));
        client.sendBytes(bytes);
    }

    // A flooder against a player who never reads: the reader is dropped, the flooder limited.
    TestClient deaf = welcomed(server, "Deaf", 4096);
    TestClient flooder = welcomed(server, "Flood");
    const auto [deafStart, floodStart] = match(deaf, flooder);
    std::atomic<bool> flooding{true};
    std::thread flood([&, start = floodStart] {
        const std::vector<uint8_t> blob(1000, 0x5a);
        for (int i = 0; flooding; ++i) {
            flooder.send(protocol::SendPeerData{start.tournamentId, flooder.playerId(), blob});
            if (i % 100 == 0) {
                deaf.send(protocol::Ping{0}); // keeps the idle time-out away; never reads
            }
            std::this_thread::sleep_for(2ms);
        }
    });

    // A thousand messages a second for two seconds: most are dropped, the connection lives.
    TestClient chatty = welcomed(server, "Chatty");
    int pongs = 0;
    int rateErrors = 0;
    const auto chatStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; ++i) {
        chatty.send(protocol::Ping{static_cast<uint32_t>(i)});
        std::this_thread::sleep_until(chatStart + i * 1ms);
        while (auto frame = chatty.nextFrame(0ms)) {
            pongs += TestClient::typeOf(*frame) == protocol::MessageType::PONG;
            rateErrors += TestClient::typeOf(*frame) == protocol::MessageType::ERROR;
        }
    }
    while (auto frame = chatty.nextFrame(200ms)) {
        pongs += TestClient::typeOf(*frame) == protocol::MessageType::PONG;
        rateErrors += TestClient::typeOf(*frame) == protocol::MessageType::ERROR;
    }
    // The burst of 200, then 100 a second for as long as the chatter took on this machine.
    const double chatSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - chatStart).count();
    EXPECT_LE(pongs, 200 + 100 * (chatSeconds + 0.5));
    EXPECT_GE(pongs, 200);
    EXPECT_GE(rateErrors, 1);
    EXPECT_LE(rateErrors, chatSeconds + 2) << "one rate error a second at most";
    chatty.send(protocol::Ping{77});
    EXPECT_TRUE(chatty.expect<protocol::Pong>(2s)) << "a limited client is not cut off";

    // Idle connections up to the cap are held, the rest refused; then the idle time-out ends them.
    std::vector<TestClient> idle(IDLE_CONNECTIONS);
    int connected = 0;
    for (TestClient& client : idle) {
        connected += client.connect("127.0.0.1", server.port());
    }
    EXPECT_EQ(connected, IDLE_CONNECTIONS);
    std::this_thread::sleep_for(500ms);
    const long peakKiB = server.residentKiB();
    // The refusals come as fast as the server accepts; on a busy machine that takes a while.
    int full = 0;
    std::vector<bool> counted(idle.size(), false);
    const auto countUntil = std::chrono::steady_clock::now() + 5s;
    while (full < IDLE_CONNECTIONS - CONNECTION_CAP && std::chrono::steady_clock::now() < countUntil) {
        for (size_t i = 0; i < idle.size(); ++i) {
            if (!counted[i]) {
                if (auto refused = idle[i].expect<protocol::Refused>(0ms)) {
                    counted[i] = true;
                    full += refused->reason == ErrorCode::SERVER_FULL;
                }
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_GE(full, IDLE_CONNECTIONS - CONNECTION_CAP);
    EXPECT_LE(full, IDLE_CONNECTIONS - CONNECTION_CAP + 20);
    // One deadline for each group, so a time-out that never fires fails the test in seconds
    // instead of waiting out every connection in turn.
    int timedOut = 0;
    const auto idleUntil = std::chrono::steady_clock::now() + 5s;
    for (TestClient& client : idle) {
        timedOut += client.closedWithin(timeLeft(idleUntil));
    }
    EXPECT_EQ(timedOut, IDLE_CONNECTIONS);
    const auto noiseUntil = std::chrono::steady_clock::now() + 3s;
    for (TestClient& client : noise) {
        EXPECT_TRUE(client.closedWithin(timeLeft(noiseUntil))) << "random bytes end the connection";
    }
    const auto readTimeout = slow.expect<protocol::Refused>(1s);
    ASSERT_TRUE(readTimeout);
    EXPECT_EQ(readTimeout->reason, ErrorCode::READ_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - slowStart, 2s);

    annPlays.join();
    flooding = false;
    flood.join();
    boPlays.join();

    // The deaf player was dropped for not reading, which the flooder's tournament counts as a forfeit.
    const std::string log = server.log();
    EXPECT_NE(log.find("Deaf': dropped: output buffer over"), std::string::npos) << log.substr(0, 6000);
    EXPECT_TRUE(deaf.closedWithin(2s));

    // The server's memory stayed bounded through all of it.
    std::printf("server RSS: %ld KiB at start, %ld KiB with %d connections held\n", baselineKiB, peakKiB,
                CONNECTION_CAP);
    EXPECT_LT(peakKiB - baselineKiB, RSS_GROWTH_KIB);

    // And the honest pair played its tournament to the end.
    for (const HonestResult* result : {&annResult, &boResult}) {
        ASSERT_TRUE(result->end);
        EXPECT_EQ(result->end->reason, protocol::EndReason::TIME_UP);
        EXPECT_EQ(result->errors, 0);
        ASSERT_EQ(result->end->ranking.size(), 2u);
        EXPECT_FALSE(result->end->ranking[0].forfeited);
        EXPECT_FALSE(result->end->ranking[1].forfeited);
    }
    // Updates sent after the server ended the tournament, while its end was still on the way to a
    // busy client, are rightly not relayed: count what was sent within the tournament's time.
    const auto sentInTime = [](const HonestResult& result) {
        return std::min(result.updatesSent, TOURNAMENT_SECONDS * 10);
    };
    EXPECT_GE(annResult.updatesReceived, sentInTime(boResult) - 2) << "Bo's updates reached Ann";
    EXPECT_GE(boResult.updatesReceived, sentInTime(annResult) - 2) << "Ann's updates reached Bo";
    EXPECT_GE(annResult.updatesSent, TOURNAMENT_SECONDS * 10 - 5);
}
