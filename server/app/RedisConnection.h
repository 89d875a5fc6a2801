#pragma once

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct redisAsyncContext;
struct redisReply;

namespace server {

// One asynchronous hiredis connection driven by an Asio io_context: hiredis asks for read and
// write readiness through its event hooks, and the descriptor waits answer them.
class RedisConnection {
public:
    using ReplyHandler = std::function<void(redisReply*)>; // null reply: the connection failed

    explicit RedisConnection(asio::io_context& io);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Starts connecting; false (logged) when hiredis cannot even begin.
    bool connect(const std::string& host, uint16_t port);
    // Arguments are binary-safe.
    void command(const std::vector<std::string>& arguments, ReplyHandler done);
    // onMessage gets each payload published on channel.
    void subscribe(const std::string& channel, std::function<void(const std::string&)> onMessage);
    void close();
    bool connected() const { return mContext != nullptr; }

private:
    struct Hooks;
    static void onDisconnect(const redisAsyncContext* context, int status);
    void armRead();
    void armWrite();

    asio::io_context& mIo;
    redisAsyncContext* mContext = nullptr;
    std::unique_ptr<asio::posix::stream_descriptor> mDescriptor;
    bool mWantRead = false;
    bool mWantWrite = false;
    bool mReadArmed = false;
    bool mWriteArmed = false;
    std::unique_ptr<std::function<void(const std::string&)>> mSubscriber;
    // Kept so that a wait completing after the connection is gone can tell.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace server
