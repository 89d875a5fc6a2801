#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace server {

// A player waiting for an opponent, as every process of the service sees it.
struct QueueEntry {
    std::string serverId;
    std::string playerId;
    std::string playerName;
    bool operator==(const QueueEntry&) const = default;
};

// The queue of waiting players: in this process, or shared by several through Redis. Answers may
// come later (from a network reply), always on the service's thread.
class MatchQueue {
public:
    virtual ~MatchQueue() = default;
    // Atomically takes the longest-waiting other player, or, when there is none, queues entry.
    virtual void offer(const QueueEntry& entry,
                       std::function<void(std::optional<QueueEntry> partner)> done) = 0;
    // Takes entry out of the queue; removed is false when another process took it first.
    virtual void withdraw(const QueueEntry& entry, std::function<void(bool removed)> done) = 0;
};

// The queue of a process that serves alone.
class LocalMatchQueue : public MatchQueue {
public:
    void offer(const QueueEntry& entry, std::function<void(std::optional<QueueEntry>)> done) override;
    void withdraw(const QueueEntry& entry, std::function<void(bool)> done) override;

private:
    std::vector<QueueEntry> mWaiting;
};

} // namespace server
