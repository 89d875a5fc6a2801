#pragma once

#include "engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "TournamentP2PData.h"

enum MultiplayerMessageType : int32_t {
    MESSAGE_INVALID = 0,
    OPPONENT_SCORE_UPDATE = 1,
    OPPONENT_STRIKE_UPDATE = 2,
};

// A score or strike message between versus players: three little-endian 32-bit fields (version,
// type, value). The sender is not in the bytes; the receiver takes it from the service's record.
class MultiplayerMessage : public engine::Ref {
public:
    static constexpr int32_t PROTOCOL_VERSION = 1;
    static constexpr size_t HEADER_SIZE = 8;
    static constexpr size_t MESSAGE_SIZE = 12;

    virtual MultiplayerMessageType getType() const { return mType; }
    virtual void setType(MultiplayerMessageType type) { mType = type; }
    virtual int32_t getProtocolVersion() const { return mProtocolVersion; }
    virtual void setProtocolVersion(int32_t version) { mProtocolVersion = version; }
    virtual const std::string& getSenderId() const { return mSenderId; }
    virtual void setSenderId(const std::string& id) { mSenderId = id; }
    virtual const std::string& getSenderName() const { return mSenderName; }
    virtual void setSenderName(const std::string& name) { mSenderName = name; }
    // The message's bytes, in a buffer of its class that the next call overwrites.
    virtual const std::vector<uint8_t>& toByteVector() = 0;
    virtual void setDefaultFields(const nextpeer::TournamentP2PData& record);

    // Version and type, read unsigned; false when the bytes hold no header.
    static bool getHeaderForDispatch(const std::vector<uint8_t>& bytes, uint32_t& version, uint32_t& type);

protected:
    explicit MultiplayerMessage(MultiplayerMessageType type) : mType(type) {}
    ~MultiplayerMessage() override = default;

    void writeBytes(std::vector<uint8_t>& buffer, int32_t value) const;
    // Fills a new message from a peer record: autoreleased, or released and nullptr when the
    // record's bytes end before the value.
    template <class M> static M* adoptRecord(M* message, const nextpeer::TournamentP2PData& record) {
        if (!message->extractDataFromByteVector(record.message)) {
            message->release();
            return nullptr;
        }
        message->setDefaultFields(record);
        message->autorelease();
        return message;
    }
    // The value field; false when the bytes end before it.
    static bool readValue(const std::vector<uint8_t>& bytes, int32_t& value);

private:
    MultiplayerMessageType mType;
    int32_t mProtocolVersion = PROTOCOL_VERSION;
    std::string mSenderId;
    std::string mSenderName;
};
