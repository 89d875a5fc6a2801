/*
 * Runs one client's TCP connection on asio without blocking. Reading waits for the socket to be
 * readable, takes a few chunks through the registry's shared buffer, delivers them and waits
 * again. Writing collects frames in one buffer while another is being sent, and swaps the two
 * whenever a write is done. One flag covers both a posted and a running write, so that at most one
 * is under way; a close uses the same path to let queued bytes leave first.
 */
#include "app/Session.h"

#include "app/SessionRegistry.h"
#include "service/Log.h"

#include <algorithm>

namespace server {

namespace {

// Reads per readiness before other sessions get their turn.
constexpr int READS_PER_WAKEUP = 4;

} // namespace

Session::Session(asio::ip::tcp::socket socket, SessionRegistry& registry, uint64_t id, std::string peer)
    : ClientSession(registry, id, TransportKind::TCP, std::move(peer)), mSocket(std::move(socket)) {}

void Session::start() {
    // Failing to set a socket option is not a reason to drop the client, so these errors are
    // discarded.
    asio::error_code ignored;
    mSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
    // Left to itself the kernel grows a send buffer to megabytes for a client that does not read,
    // all of it unseen by --max-output: by default it is held to half of that (the kernel doubles it).
    const int buffer = mRegistry.options().socketBuffer > 0
                           ? mRegistry.options().socketBuffer
                           : static_cast<int>(std::min<size_t>(mRegistry.options().maxOutput / 2, 1 << 20));
    // With the default --max-output of 65536 and no --socket-buffer this asks for 32768 bytes; the
    // derived size stops at 1 MiB.
    mSocket.set_option(asio::socket_base::send_buffer_size(buffer), ignored);
    // Without this, read_some would block the thread when the socket runs empty, instead of
    // returning would_block.
    mSocket.non_blocking(true, ignored);
    waitReadable();
}

// Arms a single wait, so readAvailable has to call it again after each round. A finished or
// closing session is not armed again and so stops reading.
void Session::waitReadable() {
    if (mFinished || mConnection->closing()) {
        return;
    }
    mSocket.async_wait(asio::socket_base::wait_read, [self = self<Session>()](const asio::error_code& error) {
        if (error) {
            self->abort(error == asio::error::operation_aborted ? "" : error.message());
            return;
        }
        self->readAvailable();
    });
}

void Session::readAvailable() {
    // The buffer belongs to all TCP sessions, so its bytes must be delivered before anything else
    // reads into it.
    auto& buffer = mRegistry.readBuffer();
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
        deliver(buffer.data(), size);
        // A chunk that does not fill the buffer suggests the socket is empty, which saves a read
        // that would only report would_block.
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
    // Bytes handed to a running write still count as unread, so both buffers go into the sum.
    // Reaching the cap exactly is allowed.
    if (mQueued.size() + mWriting.size() + frame.size() > mRegistry.options().maxOutput) {
        // The client does not read: its messages would only pile up here.
        abort("dropped: output buffer over " + std::to_string(mRegistry.options().maxOutput) +
              " bytes unread");
        return;
    }
    noteQueued(frame);
    if (mQueued.empty()) {
        mQueued = std::move(frame);
    } else {
        mQueued.insert(mQueued.end(), frame.begin(), frame.end());
    }
    if (!mWriteInFlight) {
        // Deferred, so that the frames of one event leave in one write.
        mWriteInFlight = true;
        asio::post(mSocket.get_executor(), [self = self<Session>()] { self->writeQueued(); });
    }
}

void Session::writeQueued() {
    if (mFinished) {
        return;
    }
    // Nothing is left to send, so the flag is released for the next send, and a close that was
    // waiting for the queue finishes here.
    if (mQueued.empty()) {
        mWriteInFlight = false;
        if (mCloseWhenFlushed) {
            finish();
        }
        return;
    }
    // The write needs its bytes to stay put until it completes, so they move to mWriting, while
    // send goes on filling mQueued.
    mWriting.swap(mQueued);
    mQueued.clear();
    mWriteInFlight = true;
    noteWriteStarted();
    asio::async_write(mSocket, asio::buffer(mWriting),
                      [self = self<Session>()](const asio::error_code& error, size_t) {
                          self->mWriting.clear();
                          if (self->mQueued.empty()) {
                              self->mQueued.shrink_to_fit();
                              self->mWriting.shrink_to_fit();
                          }
                          if (error) {
                              self->abort(error.message());
                              return;
                          }
                          self->noteWriteDone();
                          self->writeQueued();
                      });
}

void Session::close() {
    // With a write under way nothing needs posting, as its completion calls writeQueued, which
    // finds the queue empty in the end.
    if (beginClose() && !mWriteInFlight) {
        mWriteInFlight = true;
        asio::post(mSocket.get_executor(), [self = self<Session>()] { self->writeQueued(); });
    }
}

} // namespace server
