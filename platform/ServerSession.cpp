/*
 * Drives one conversation over a TournamentLink: open() attaches to the link, linkOpened() sends
 * the hello, and linkReceived() collects bytes, cuts them into frames and passes each to
 * dispatch(). Failures meet in lose(), which closes before it reports. Owner callbacks may close
 * or reopen the session, so mOpening is compared after each one.
 */
#include "ServerSession.h"

void ServerSession::open(TournamentLink& link, protocol::Hello hello) {
    close();
    mLink = &link;
    mHello = std::move(hello);
    link.open(*this, mHello.bankHash);
}

void ServerSession::close() {
    ++mOpening;
    mPending.clear();
    if (TournamentLink* link = mLink) {
        // Cleared before the link is closed, so a linkClosed() coming back from that call finds no
        // link and reports nothing.
        mLink = nullptr;
        link->close();
    }
}

void ServerSession::linkOpened() {
    send(mHello);
    mOwner.sessionOpened();
}

void ServerSession::linkReceived(const uint8_t* data, size_t size) {
    const uint64_t opening = mOpening;
    mOwner.sessionHeard();
    if (opening != mOpening)
        return;
    // TCP keeps no frame borders: a frame may arrive in pieces, or several at once. The unfinished
    // tail stays in mPending for the next call.
    mPending.insert(mPending.end(), data, data + size);
    size_t used = 0;
    while (opening == mOpening) {
        const protocol::FrameView frame =
            protocol::parseFrame(mPending.data() + used, mPending.size() - used);
        if (frame.status == protocol::FrameView::Status::INCOMPLETE)
            break;
        if (frame.status == protocol::FrameView::Status::ERROR) {
            lose(std::string("the server sent bytes this game cannot read (") +
                 protocol::describe(frame.error) + ")");
            return;
        }
        used += frame.frameSize;
        dispatch(frame);
    }
    // If a callback closed the session, mPending was already emptied and used no longer fits it.
    if (opening == mOpening)
        mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(used));
}

void ServerSession::linkClosed(const std::string& reason) {
    lose(reason);
}

void ServerSession::dispatch(const protocol::FrameView& frame) {
    if (frame.type != protocol::MessageType::WELCOME && frame.type != protocol::MessageType::REFUSED) {
        mOwner.sessionFrame(frame);
        return;
    }
    if (frame.type == protocol::MessageType::WELCOME) {
        if (auto welcome = protocol::decode<protocol::Welcome>(frame); welcome.ok())
            mOwner.sessionWelcomed(welcome.message);
        else
            lose(std::string("the server sent a message this game cannot read (") +
                 protocol::describe(welcome.error) + ")");
        return;
    }
    if (auto refused = protocol::decode<protocol::Refused>(frame); refused.ok())
        mOwner.sessionRefused(refused.message);
    else
        lose(std::string("the server sent a message this game cannot read (") +
             protocol::describe(refused.error) + ")");
}

void ServerSession::lose(const std::string& reason) {
    // Already closed, so the owner has either been told or asked for the end itself.
    if (!mLink)
        return;
    close();
    mOwner.sessionLost(reason);
}
