#pragma once

#include "protocol/Sha256.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What carries the tournament client's frames: a TCP connection to a server, or the service run in
// this process. Every call, and every call back into the Handler, happens on the client's network
// thread. After close() the handler hears nothing more from that opening.
class TournamentLink {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void linkOpened() = 0;
        // Bytes of the server's frame stream, in any pieces.
        virtual void linkReceived(const uint8_t* data, size_t size) = 0;
        // The link went down by itself; reason says why, for the player and the log.
        virtual void linkClosed(const std::string& reason) = 0;
    };

    virtual ~TournamentLink() = default;
    // bankHash: the banks the client plays from; a service in this process serves the same ones.
    virtual void open(Handler& handler, const protocol::Sha256Digest& bankHash) = 0;
    virtual void send(std::vector<uint8_t> frame) = 0;
    // Ends the opening; frames already given to send() still go out when they can.
    virtual void close() = 0;
    // Where it leads, for messages: "127.0.0.1:7477", "the game's own service".
    virtual std::string describe() const = 0;
};
