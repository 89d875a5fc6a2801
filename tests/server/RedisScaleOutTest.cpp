// Two quillory-server processes sharing one Redis: players on different processes are matched and
// relay to each other.

#include "ServerProcess.h"
#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

extern char** environ;

using namespace server;
using namespace std::chrono_literals;
using protocol::PeerUpdate;

namespace {

std::string findRedisServer() {
    for (const char* candidate :
         {"/usr/bin/redis-server", "/usr/local/bin/redis-server", "/usr/sbin/redis-server"}) {
        if (std::filesystem::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

uint16_t freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// redis-server on a loopback port of its own, with nothing saved.
class RedisProcess {
public:
    explicit RedisProcess(const std::string& binary) : mPort(freeLoopbackPort()) {
        std::vector<std::string> arguments = {
            binary,         "--port", std::to_string(mPort), "--bind", "127.0.0.1", "--save", "",
            "--appendonly", "no",     "--loglevel",          "warning"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&quiet, 1, 2);
        const int spawned = posix_spawn(&mPid, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) {
            mPid = -1;
            return;
        }
        for (int i = 0; i < 200; ++i) {
            TestClient probe;
            if (probe.connect("127.0.0.1", mPort)) {
                mReady = true;
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    ~RedisProcess() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            int status = 0;
            waitpid(mPid, &status, 0);
        }
    }
    bool ready() const { return mReady; }
    // LLEN over a plain socket, or -1.
    long listLength(const std::string& key) const {
        TestClient raw;
        if (!raw.connect("127.0.0.1", mPort)) {
            return -1;
        }
        const std::string command =
            "*2\r\n$4\r\nLLEN\r\n$" + std::to_string(key.size()) + "\r\n" + key + "\r\n";
        raw.sendBytes(std::vector<uint8_t>(command.begin(), command.end()));
        char reply[64] = {};
        const ssize_t n = ::recv(raw.fd(), reply, sizeof reply - 1, 0);
        return n > 1 && reply[0] == ':' ? std::atol(reply + 1) : -1;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(mPort); }

private:
    uint16_t mPort;
    pid_t mPid = -1;
    bool mReady = false;
};

} // namespace

TEST(RedisScaleOut, playersOnTwoProcessesAreMatchedAndRelayToEachOther) {
    const std::string redisBinary = findRedisServer();
    if (redisBinary.empty()) {
        GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    }
    RedisProcess redis(redisBinary);
    ASSERT_TRUE(redis.ready());
    const std::vector<std::string> common = {"--redis", redis.address(), "--tournament-seconds",
                                             "2",       "--bot-wait",    "30"};
    auto with = [&](const std::string& id) {
        auto arguments = common;
        arguments.insert(arguments.end(), {"--server-id", id});
        return arguments;
    };
    ServerProcess east(with("east"), "east");
    ServerProcess west(with("west"), "west");
    ASSERT_TRUE(east.running()) << east.log();
    ASSERT_TRUE(west.running()) << west.log();

    TestClient ann;
    TestClient bo;
    ASSERT_TRUE(ann.connect("127.0.0.1", east.port()));
    ASSERT_TRUE(bo.connect("127.0.0.1", west.port()));
    ASSERT_FALSE(ann.hello("Ann", east.bankHash()).empty());
    ASSERT_FALSE(bo.hello("Bo", west.bankHash()).empty());
    EXPECT_EQ(ann.playerId().rfind("east-", 0), 0u);
    EXPECT_EQ(bo.playerId().rfind("west-", 0), 0u);

    ann.send(protocol::FindMatch{});
    ASSERT_TRUE(ann.expect<protocol::MatchQueued>(2s));
    // Ann is in the shared queue before Bo asks, so Bo's process makes the match.
    for (int i = 0; i < 200 && redis.listLength("quillory:queue") != 1; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(redis.listLength("quillory:queue"), 1);
    bo.send(protocol::FindMatch{});
    const auto annStart = ann.expect<protocol::TournamentStart>(3s);
    const auto boStart = bo.expect<protocol::TournamentStart>(3s);
    ASSERT_TRUE(annStart && boStart) << east.log() << west.log();
    EXPECT_EQ(*annStart, *boStart);
    EXPECT_EQ(annStart->tournamentId.rfind("west-", 0), 0u) << "the process that made the match runs it";

    const auto update = PeerUpdate{PeerUpdate::Kind::SCORE, 200}.toBytes();
    ann.send(protocol::SendPeerData{annStart->tournamentId, ann.playerId(), update});
    const auto atBo = bo.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(atBo);
    EXPECT_EQ(atBo->sender.id, ann.playerId());
    EXPECT_EQ(atBo->sender.name, "Ann");
    EXPECT_EQ(atBo->data, update);
    bo.send(protocol::SendPeerData{boStart->tournamentId, bo.playerId(), update});
    const auto atAnn = ann.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(atAnn);
    EXPECT_EQ(atAnn->sender.id, bo.playerId());

    // Checks made by the owning process come back to the remote player.
    ann.send(protocol::ReportScore{annStart->tournamentId, ann.playerId(), 200});
    ann.send(protocol::ReportScore{annStart->tournamentId, ann.playerId(), 100});
    const auto refused = ann.expect<protocol::Error>(2s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, protocol::ErrorCode::SCORE_DECREASED);

    const auto annEnd = ann.expect<protocol::TournamentEnd>(4s);
    const auto boEnd = bo.expect<protocol::TournamentEnd>(4s);
    ASSERT_TRUE(annEnd && boEnd);
    EXPECT_EQ(*annEnd, *boEnd);
    EXPECT_EQ(annEnd->ranking[0].playerId, ann.playerId());
    EXPECT_EQ(annEnd->ranking[0].score, 200u);
    EXPECT_EQ(east.stop(), 0);
    EXPECT_EQ(west.stop(), 0);
}
