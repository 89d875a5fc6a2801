/*
 * Runs a hiredis asynchronous context on an Asio io_context, so Redis replies and channel messages
 * arrive as callbacks from the loop. hiredis asks through its event hooks to read or write; that
 * arms a one-shot wait on the socket, and the completed wait calls back into hiredis, which runs
 * the reply handlers. A null mContext means there is no connection, and a command then fails at
 * once. Connect first, then send commands or subscribe; after a loss, both connect and subscribe
 * have to be called again.
 */
#include "app/RedisConnection.h"

#include "service/Log.h"

#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <utility>

namespace server {

struct RedisConnection::Hooks {
    static RedisConnection* self(void* data) { return static_cast<RedisConnection*>(data); }
    static void addRead(void* data) {
        self(data)->mWantRead = true;
        self(data)->armRead();
    }
    // Does not cancel a wait already out; that wait finds the flag false when it completes and
    // does nothing.
    static void delRead(void* data) { self(data)->mWantRead = false; }
    static void addWrite(void* data) {
        self(data)->mWantWrite = true;
        self(data)->armWrite();
    }
    static void delWrite(void* data) { self(data)->mWantWrite = false; }
    // Reached from hiredis when it frees a context by itself, or from reset(). Either way the
    // object is left ready for another connect().
    static void cleanup(void* data) {
        RedisConnection* connection = self(data);
        connection->mWantRead = connection->mWantWrite = false;
        connection->mContext = nullptr;
        if (connection->mDescriptor) {
            connection->mDescriptor->release(); // hiredis closes its own descriptor
        }
        // Waits still out on the old descriptor are for a connection that is gone.
        *connection->mAlive = false;
        // A new flag for the next connection: old waits hold the old one, so they cannot clear the
        // armed marks of the new waits.
        connection->mAlive = std::make_shared<bool>(true);
        connection->mReadArmed = connection->mWriteArmed = false;
    }
};

RedisConnection::RedisConnection(asio::io_context& io) : mIo(io) {}

// Reply handlers still waiting run inside this destructor with a null reply, so what they use must
// still exist.
RedisConnection::~RedisConnection() {
    mOnLost = nullptr;
    reset();
    *mAlive = false;
}

void RedisConnection::reset() {
    if (mContext == nullptr) {
        return;
    }
    redisAsyncContext* context = mContext;
    // Comes before the free, which runs the waiting reply handlers: a command sent from one of
    // them then sees no connection and gets its null reply, instead of reaching the dying context.
    Hooks::cleanup(this);
    context->ev.data = nullptr;
    // Cleanup has been done by hand; a second run from the free would wipe a connection that a
    // reply handler had just started.
    context->ev.cleanup = nullptr;
    context->data = nullptr; // no lost or closed notice for a connection dropped on purpose
    redisAsyncFree(context);
}

bool RedisConnection::connect(const std::string& host, uint16_t port) {
    reset();
    mClosing = false;
    mContext = redisAsyncConnect(host.c_str(), port);
    if (mContext == nullptr || mContext->err) {
        Log::write(LogLevel::ERROR, "redis " + host + ":" + std::to_string(port) + ": " +
                                        (mContext ? mContext->errstr : "out of memory"));
        // The hooks are not set yet, so freeing the context does not clear mContext.
        if (mContext != nullptr) {
            redisAsyncFree(mContext);
            mContext = nullptr;
        }
        return false;
    }
    mContext->data = this;
    mContext->ev.data = this;
    mContext->ev.addRead = Hooks::addRead;
    mContext->ev.delRead = Hooks::delRead;
    mContext->ev.addWrite = Hooks::addWrite;
    mContext->ev.delWrite = Hooks::delWrite;
    mContext->ev.cleanup = Hooks::cleanup;
    mDescriptor = std::make_unique<asio::posix::stream_descriptor>(mIo, mContext->c.fd);
    // Setting this callback makes hiredis ask for its first write event, which is how it notices
    // that the connection is open. The hooks and the descriptor must therefore be in place before
    // it.
    redisAsyncSetConnectCallback(mContext, &RedisConnection::onConnect);
    redisAsyncSetDisconnectCallback(mContext, &RedisConnection::onDisconnect);
    return true;
}

// hiredis calls onDisconnect only for a connection that had opened, so a failed attempt is
// reported here and not a second time there.
void RedisConnection::onConnect(const redisAsyncContext* context, int status) {
    auto* self = static_cast<RedisConnection*>(context->data);
    if (self != nullptr && status != REDIS_OK) {
        self->lost(context->errstr[0] != 0 ? context->errstr : "cannot connect");
    }
}

void RedisConnection::onDisconnect(const redisAsyncContext* context, int status) {
    auto* self = static_cast<RedisConnection*>(context->data);
    if (self == nullptr) {
        return;
    }
    if (self->mClosing) {
        if (self->mOnClosed) {
            asio::post(self->mIo, std::exchange(self->mOnClosed, nullptr));
        }
        return;
    }
    self->lost(status != REDIS_OK && context->errstr[0] != 0 ? context->errstr : "closed by the server");
}

// Posted so that onLost may connect again after hiredis has finished with the old context. The
// handler is copied into the posted call.
void RedisConnection::lost(const std::string& why) {
    if (mOnLost) {
        asio::post(mIo, [onLost = mOnLost, why] { onLost(why); });
    }
}

void RedisConnection::armRead() {
    if (mReadArmed || !mWantRead || !mDescriptor) {
        return;
    }
    mReadArmed = true;
    mDescriptor->async_wait(asio::posix::stream_descriptor::wait_read,
                            [this, alive = mAlive](const asio::error_code& error) {
                                if (!*alive) {
                                    return;
                                }
                                // Cleared before hiredis runs, since it may ask for another read
                                // from inside the call and must be able to arm it.
                                mReadArmed = false;
                                if (error || mContext == nullptr || !mWantRead) {
                                    return;
                                }
                                redisAsyncHandleRead(mContext);
                                // Does nothing if the call above already armed a wait or if the
                                // context went away, as cleanup clears mWantRead.
                                armRead();
                            });
}

void RedisConnection::armWrite() {
    if (mWriteArmed || !mWantWrite || !mDescriptor) {
        return;
    }
    mWriteArmed = true;
    mDescriptor->async_wait(asio::posix::stream_descriptor::wait_write,
                            [this, alive = mAlive](const asio::error_code& error) {
                                if (!*alive) {
                                    return;
                                }
                                mWriteArmed = false;
                                if (error || mContext == nullptr || !mWantWrite) {
                                    return;
                                }
                                redisAsyncHandleWrite(mContext);
                                armWrite();
                            });
}

namespace {

// Takes back the handler that command() released; hiredis calls this once per command, with a null
// reply if the connection goes first.
void replied(redisAsyncContext*, void* reply, void* data) {
    std::unique_ptr<RedisConnection::ReplyHandler> handler(static_cast<RedisConnection::ReplyHandler*>(data));
    if (*handler) {
        (*handler)(static_cast<redisReply*>(reply));
    }
}

} // namespace

// Called again for each message, so it does not own the subscription. A message is "message",
// channel, payload; a confirmation is "subscribe", channel and an integer count, which is why the
// payload type is checked only for messages.
void RedisConnection::published(redisAsyncContext*, void* reply, void* data) {
    auto* subscription = static_cast<Subscription*>(data);
    auto* message = static_cast<redisReply*>(reply);
    if (message == nullptr || message->type != REDIS_REPLY_ARRAY || message->elements != 3) {
        return;
    }
    const redisReply* kind = message->element[0];
    const redisReply* payload = message->element[2];
    if (kind->type != REDIS_REPLY_STRING) {
        return;
    }
    const std::string what(kind->str, kind->len);
    if (what == "message" && payload->type == REDIS_REPLY_STRING) {
        subscription->onMessage(std::string(payload->str, payload->len));
    } else if (what == "subscribe" && subscription->onSubscribed) {
        subscription->onSubscribed();
    }
}

// Without a connection, or when hiredis refuses the command, as it does after close(), done runs
// with null before this returns. Otherwise it runs later from the loop.
void RedisConnection::command(const std::vector<std::string>& arguments, ReplyHandler done) {
    if (mContext == nullptr) {
        if (done) {
            done(nullptr);
        }
        return;
    }
    std::vector<const char*> pointers;
    std::vector<size_t> lengths;
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    auto handler = std::make_unique<ReplyHandler>(std::move(done));
    if (redisAsyncCommandArgv(mContext, replied, handler.get(), static_cast<int>(arguments.size()),
                              pointers.data(), lengths.data()) != REDIS_OK) {
        if (*handler) {
            (*handler)(nullptr);
        }
        return;
    }
    handler.release(); // hiredis hands it back to replied(), which owns it from there
}

void RedisConnection::subscribe(const std::string& channel, std::function<void(const std::string&)> onMessage,
                                std::function<void()> onSubscribed) {
    // hiredis keeps the raw pointer while subscribed, so the object is held here rather than by
    // the callback.
    mSubscriber = std::make_unique<Subscription>(Subscription{std::move(onMessage), std::move(onSubscribed)});
    if (mContext == nullptr) {
        return;
    }
    const char* arguments[] = {"SUBSCRIBE", channel.c_str()};
    const size_t lengths[] = {9, channel.size()};
    redisAsyncCommandArgv(mContext, published, mSubscriber.get(), 2, arguments, lengths);
}

void RedisConnection::close(std::function<void()> onClosed) {
    if (mContext == nullptr) {
        if (onClosed) {
            asio::post(mIo, std::move(onClosed));
        }
        return;
    }
    // Set before the disconnect, which calls onDisconnect from inside when no reply is
    // outstanding; otherwise the close would be reported as a loss.
    mClosing = true;
    mOnClosed = std::move(onClosed);
    redisAsyncDisconnect(mContext);
}

} // namespace server
