#pragma once

#include "TournamentLink.h"

#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/Frame.h"
#include "protocol/ServerMessages.h"

#include <cstdint>
#include <string>
#include <vector>

// One opening of a link to a tournament server, as every client of the game speaks to one: the
// hello once the link is open, the server's stream cut into whole frames, its welcome or refusal,
// then every other frame for the owner. Runs on the link's loop. After close() (from anywhere,
// a report included) nothing more is reported.
class ServerSession : private TournamentLink::Handler {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        // The link is open and the hello on its way.
        virtual void sessionOpened() {}
        // Bytes came from the server (before they are read).
        virtual void sessionHeard() {}
        virtual void sessionWelcomed(const protocol::Welcome& welcome) = 0;
        virtual void sessionRefused(const protocol::Refused& refused) = 0;
        // Any frame but the welcome and the refusal, whole.
        virtual void sessionFrame(const protocol::FrameView& frame) = 0;
        // The link went down, or the server's bytes cannot be read: reason says which.
        virtual void sessionLost(const std::string& reason) = 0;
    };

    explicit ServerSession(Owner& owner) : mOwner(owner) {}
    ~ServerSession() override { close(); }
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // Opens link (a session already open is closed first); hello goes out once it is open.
    void open(TournamentLink& link, protocol::Hello hello);
    template <typename Message> void send(const Message& message) {
        if (mLink)
            mLink->send(protocol::encode(message));
    }
    void close();
    bool isOpen() const { return mLink != nullptr; }

private:
    void linkOpened() override;
    void linkReceived(const uint8_t* data, size_t size) override;
    void linkClosed(const std::string& reason) override;
    void dispatch(const protocol::FrameView& frame);
    void lose(const std::string& reason);

    Owner& mOwner;
    TournamentLink* mLink = nullptr;
    protocol::Hello mHello;
    uint64_t mOpening = 0; // counts openings and closes, so a report from inside one stops the rest
    std::vector<uint8_t> mPending;
};
