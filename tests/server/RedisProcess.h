#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// redis-server (Debian's package) on a loopback port of its own, with nothing saved; stopped when
// the object goes.
class RedisProcess {
public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    // Empty when redis-server is not installed.
    static std::string binary();
    bool ready() const { return mReady; }
    std::string address() const { return "127.0.0.1:" + std::to_string(mPort); }
    // Stops it (SIGKILL: nothing is left behind, as after a crash) and starts a new one, empty, on
    // the same port; ready() tells whether it came up.
    void kill();
    bool start();
    // One command over a plain socket: the reply's first line ("+OK", ":3", "$-1", "*2"), or "".
    std::string command(const std::vector<std::string>& arguments) const;
    long listLength(const std::string& key) const;

private:
    uint16_t mPort;
    pid_t mPid = -1;
    bool mReady = false;
};
