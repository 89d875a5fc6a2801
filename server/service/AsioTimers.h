#pragma once

#include "service/Timers.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <memory>
#include <unordered_map>

namespace server {

// Timers on an Asio io_context; callbacks run on the thread that runs the context.
class AsioTimers : public Timers {
public:
    explicit AsioTimers(asio::io_context& io) : mIo(io) {}
    ~AsioTimers() override;

    TimePoint now() const override { return Clock::now(); }
    TimerId after(Duration delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    size_t pending() const { return mTimers.size(); }

private:
    asio::io_context& mIo;
    TimerId mNextId = 1;
    std::unordered_map<TimerId, std::unique_ptr<asio::steady_timer>> mTimers;
};

} // namespace server
