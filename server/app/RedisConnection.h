#pragma once

#include "app/Net.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct redisAsyncContext;
struct redisReply;

namespace server {

// One asynchronous hiredis connection driven by an Asio io_context: hiredis asks for read and
// write readiness through its event hooks, and the descriptor waits answer them. A connection that
// fails or drops says so once through onLost (posted, never from inside hiredis) and may then be
// connected again.
class RedisConnection {
public:
    using ReplyHandler = std::function<void(redisReply*)>; // null reply: the connection failed

    explicit RedisConnection(asio::io_context& io);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Starts connecting; false (logged) when hiredis cannot even begin.
    bool connect(const std::string& host, uint16_t port);
    // Called once per connection that fails to open or drops; not for close() or reset().
    void setOnLost(std::function<void(const std::string& why)> onLost) { mOnLost = std::move(onLost); }
    // Arguments are binary-safe.
    void command(const std::vector<std::string>& arguments, ReplyHandler done);
    // onMessage gets each payload published on channel; onSubscribed runs once Redis confirms.
    void subscribe(const std::string& channel, std::function<void(const std::string&)> onMessage,
                   std::function<void()> onSubscribed = nullptr);
    // Disconnects once the commands sent have been answered; onClosed then runs (posted).
    void close(std::function<void()> onClosed = nullptr);
    // Drops the connection at once: waiting replies get a null reply.
    void reset();
    bool connected() const { return mContext != nullptr; }

private:
    struct Hooks;
    static void published(redisAsyncContext* context, void* reply, void* data);
    static void onConnect(const redisAsyncContext* context, int status);
    static void onDisconnect(const redisAsyncContext* context, int status);
    void lost(const std::string& why);
    void armRead();
    void armWrite();

    asio::io_context& mIo;
    redisAsyncContext* mContext = nullptr;
    std::unique_ptr<asio::posix::stream_descriptor> mDescriptor;
    bool mWantRead = false;
    bool mWantWrite = false;
    bool mReadArmed = false;
    bool mWriteArmed = false;
    struct Subscription {
        std::function<void(const std::string&)> onMessage;
        std::function<void()> onSubscribed;
    };
    std::unique_ptr<Subscription> mSubscriber;
    std::function<void(const std::string&)> mOnLost;
    std::function<void()> mOnClosed;
    bool mClosing = false;
    // Kept so that a wait completing after the connection is gone can tell.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace server
