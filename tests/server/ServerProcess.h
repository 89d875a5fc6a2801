#pragma once

#include "protocol/Sha256.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A real quillory-server on a loopback port it picks, with its own database and a small word
// database, stopped (SIGTERM) when the object goes. It drains for 0 seconds unless the arguments
// say otherwise, so stopping it ends its tournaments at once.
class ServerProcess {
public:
    // descriptorLimit: above 0, the process may open no more descriptors (ulimit -n).
    explicit ServerProcess(std::vector<std::string> extraArguments, std::string name = "server",
                           int descriptorLimit = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return mPort != 0; }
    uint16_t port() const { return mPort; }
    // With --ws-listen and --metrics on port 0: the ports they took (0 without).
    uint16_t webSocketPort() const { return mWebSocketPort; }
    uint16_t metricsPort() const { return mMetricsPort; }
    pid_t pid() const { return mPid; }
    // The server's resident set size in KiB, from /proc.
    long residentKiB() const;
    const protocol::Sha256Digest& bankHash() const { return mBankHash; }
    // SIGTERM and wait; the exit status (-1 when it had to be killed).
    int stop();
    // SIGKILL and wait: the process dies with no word to anyone.
    void crash();
    void signal(int number) const;
    // The exit status once the process has ended within the timeout (-1 when it has not).
    int waitForExit(std::chrono::milliseconds timeout);
    std::string log() const;
    const std::string& directory() const { return mDirectory; }

    static std::string binary();
    // Runs quillory-server with arguments to its end: the exit status and what it printed.
    static std::pair<int, std::string> runToExit(const std::vector<std::string>& arguments);
    // The same for any program (arguments[0] its path).
    static std::pair<int, std::string> runCommand(const std::vector<std::string>& arguments);
    // Starts a program (arguments[0] its path) with standard output and error to the file output;
    // -1 when it cannot be started.
    static pid_t spawn(std::vector<std::string> arguments, const std::string& output);
    // A word database of two banks, and its hash.
    static protocol::Sha256Digest writeWordDatabase(const std::string& path);

private:
    pid_t mPid = -1;
    uint16_t mPort = 0;
    uint16_t mWebSocketPort = 0;
    uint16_t mMetricsPort = 0;
    std::string mDirectory;
    protocol::Sha256Digest mBankHash{};
};
