/*
 * Runs a private redis-server for tests and talks to it over a plain socket. The port is chosen
 * once, at construction, so a server started again after kill() is found at the same address.
 * start() launches the program and sends PING until it answers, using the same command() that
 * tests use for their own queries. The process id is kept from start() to kill() or the
 * destructor, where it is signalled and waited for; -1 means that none is running.
 */
#include "RedisProcess.h"

#include "TestClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

using server::TestClient;

namespace {

// Binding to port 0 makes the system choose a free port, and getsockname then reads back which one
// it was.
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

} // namespace

std::string RedisProcess::binary() {
    for (const char* candidate :
         {"/usr/bin/redis-server", "/usr/local/bin/redis-server", "/usr/sbin/redis-server"}) {
        if (std::filesystem::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

RedisProcess::RedisProcess() : mPort(freeLoopbackPort()) {
    start();
}

RedisProcess::~RedisProcess() {
    if (mPid > 0) {
        ::kill(mPid, SIGTERM);
        // Waiting after the signal makes sure that the server has ended and leaves no zombie
        // behind.
        int status = 0;
        waitpid(mPid, &status, 0);
    }
}

// A running server must be ended with kill() first, because mPid is overwritten here.
bool RedisProcess::start() {
    mReady = false;
    std::vector<std::string> arguments = {binary(), "--port", std::to_string(mPort), "--bind", "127.0.0.1",
                                          "--save", "",       "--appendonly",        "no",     "--loglevel",
                                          "warning"};
    // argv only points into the strings of arguments, which must stay unchanged until the spawn is
    // done. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    // Comes after the redirection of stdout, so stderr goes to /dev/null as well.
    posix_spawn_file_actions_adddup2(&quiet, 1, 2);
    const int spawned = posix_spawn(&mPid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        // Keeps kill() and the destructor from signalling a process that was never started.
        mPid = -1;
        return false;
    }
    // Up to 300 tries with 10 ms between them, so about 3 s. If no answer comes, mPid stays set
    // and the destructor still ends the process.
    for (int i = 0; i < 300; ++i) {
        if (command({"PING"}) == "+PONG") {
            mReady = true;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void RedisProcess::kill() {
    if (mPid > 0) {
        ::kill(mPid, SIGKILL);
        int status = 0;
        waitpid(mPid, &status, 0);
        // Forgets the process, so the destructor does not signal an id that the system may have
        // given to another one.
        mPid = -1;
    }
    mReady = false;
}

std::string RedisProcess::command(const std::vector<std::string>& arguments) const {
    TestClient raw;
    if (!raw.connect("127.0.0.1", mPort)) {
        return {};
    }
    // Builds the request as Redis expects it: the number of arguments, then each with its length
    // in bytes. PING alone becomes *1, $4 and PING, each followed by \r\n.
    std::string request = "*";
    request.append(std::to_string(arguments.size())).append("\r\n");
    for (const std::string& argument : arguments) {
        request.append("$").append(std::to_string(argument.size())).append("\r\n");
        request.append(argument).append("\r\n");
    }
    raw.sendBytes(std::vector<uint8_t>(request.begin(), request.end()));
    std::string reply;
    char chunk[256];
    // A reply may arrive in pieces, so reading goes on until a full line is there. A closed
    // connection or an error gives the empty string.
    while (reply.find("\r\n") == std::string::npos) {
        const ssize_t n = ::recv(raw.fd(), chunk, sizeof chunk, 0);
        if (n <= 0) {
            return {};
        }
        reply.append(chunk, static_cast<size_t>(n));
    }
    return reply.substr(0, reply.find("\r\n"));
}

long RedisProcess::listLength(const std::string& key) const {
    const std::string reply = command({"LLEN", key});
    // ":3" gives 3. Anything but an integer reply gives -1, which keeps a failed query apart from
    // an empty list's 0.
    return reply.size() > 1 && reply[0] == ':' ? std::atol(reply.c_str() + 1) : -1;
}
