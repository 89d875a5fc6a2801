#include "app/Session.h"

#include "app/Listener.h"
#include "service/Log.h"

#include <asio/post.hpp>
#include <asio/write.hpp>

namespace server {

namespace {

// A refused client that does not take its answer within this time is cut off.
constexpr auto CLOSE_GRACE = std::chrono::seconds(5);
// Reads per readiness before other sessions get their turn.
constexpr int READS_PER_WAKEUP = 4;

} // namespace

Session::Session(asio::ip::tcp::socket socket, Listener& listener, uint64_t id, std::string peer)
    : mSocket(std::move(socket)), mListener(listener), mId(id),
      mConnection(std::make_unique<Connection>(listener.service(), *this, std::move(peer))) {}

Session::~Session() = default;

void Session::start() {
    asio::error_code ignored;
    mSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
    if (mListener.options().socketBuffer > 0) {
        mSocket.set_option(asio::socket_base::send_buffer_size(mListener.options().socketBuffer), ignored);
    }
    mSocket.non_blocking(true, ignored);
    waitReadable();
}

void Session::waitReadable() {
    if (mFinished || mConnection->closing()) {
        return;
    }
    mSocket.async_wait(asio::socket_base::wait_read,
                       [self = shared_from_this()](const asio::error_code& error) {
                           if (error) {
                               self->abort(error == asio::error::operation_aborted ? "" : error.message());
                               return;
                           }
                           self->readAvailable();
                       });
}

void Session::readAvailable() {
    auto& buffer = mListener.readBuffer();
    for (int i = 0; i < READS_PER_WAKEUP && !mFinished && !mConnection->closing(); ++i) {
        asio::error_code error;
        const size_t size = mSocket.read_some(asio::buffer(buffer), error);
        if (error == asio::error::would_block || error == asio::error::try_again) {
            break;
        }
        if (error) {
            abort(error == asio::error::eof ? "closed by the client" : error.message());
            return;
        }
        mConnection->receive(buffer.data(), size);
        if (size < buffer.size()) {
            break;
        }
    }
    waitReadable();
}

void Session::send(std::vector<uint8_t> frame) {
    if (mFinished) {
        return;
    }
    if (mQueued.size() + mWriting.size() + frame.size() > mListener.options().maxOutput) {
        // The client does not read: its messages would only pile up here.
        abort("dropped: output buffer over " + std::to_string(mListener.options().maxOutput) +
              " bytes unread");
        return;
    }
    if (mQueued.empty()) {
        mQueued = std::move(frame);
    } else {
        mQueued.insert(mQueued.end(), frame.begin(), frame.end());
    }
    if (!mWriteInFlight) {
        // Deferred, so that the frames of one event leave in one write.
        mWriteInFlight = true;
        asio::post(mSocket.get_executor(), [self = shared_from_this()] { self->writeQueued(); });
    }
}

void Session::writeQueued() {
    if (mFinished) {
        return;
    }
    if (mQueued.empty()) {
        mWriteInFlight = false;
        if (mCloseWhenFlushed) {
            finish();
        }
        return;
    }
    mWriting.swap(mQueued);
    mQueued.clear();
    mWriteInFlight = true;
    asio::async_write(mSocket, asio::buffer(mWriting),
                      [self = shared_from_this()](const asio::error_code& error, size_t) {
                          self->mWriting.clear();
                          if (self->mQueued.empty()) {
                              self->mQueued.shrink_to_fit();
                              self->mWriting.shrink_to_fit();
                          }
                          if (error) {
                              self->abort(error.message());
                              return;
                          }
                          self->writeQueued();
                      });
}

void Session::close() {
    if (mCloseWhenFlushed || mFinished) {
        return;
    }
    mCloseWhenFlushed = true;
    mClosingSince = mListener.service().timers().now();
    if (!mWriteInFlight) {
        mWriteInFlight = true;
        asio::post(mSocket.get_executor(), [self = shared_from_this()] { self->writeQueued(); });
    }
}

void Session::sweep(TimePoint now) {
    if (mFinished) {
        return;
    }
    const ServerOptions& options = mListener.options();
    if (mCloseWhenFlushed) {
        if (now - mClosingSince > CLOSE_GRACE) {
            abort(mConnection->closeReason() + "; answer not taken");
        }
        return;
    }
    const auto seconds = [](double s) {
        return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
    };
    if (mConnection->hasPartialFrame() &&
        now - mConnection->partialSince() > seconds(options.readTimeoutSeconds)) {
        mConnection->refuse(protocol::ErrorCode::READ_TIMEOUT, "frame not finished in time");
    } else if (now - mConnection->lastFrameAt() > seconds(options.idleTimeoutSeconds)) {
        mConnection->refuse(protocol::ErrorCode::IDLE_TIMEOUT, "nothing received in time");
    }
}

void Session::abort(const std::string& reason) {
    if (mFinished) {
        return;
    }
    if (mAbortReason.empty()) {
        mAbortReason = reason;
    }
    // Ended from a later turn of the loop: this may be called from inside a tournament's delivery.
    asio::error_code ignored;
    mSocket.cancel(ignored);
    asio::post(mSocket.get_executor(), [self = shared_from_this()] { self->finish(); });
}

void Session::finish() {
    if (mFinished) {
        return;
    }
    mFinished = true;
    asio::error_code ignored;
    mSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    mSocket.close(ignored);
    if (!mAbortReason.empty()) {
        mConnection->noteEnd(mAbortReason);
    }
    Log::write(LogLevel::INFO, mConnection->summary());
    mConnection.reset(); // leaves the lobby and its tournament
    mQueued.clear();
    mListener.sessionEnded(mId);
}

} // namespace server
