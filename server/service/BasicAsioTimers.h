#pragma once

#include "service/Timers.h"

#include <memory>
#include <unordered_map>

namespace server {

// Timers on an Asio io_context, for either flavour of Asio (the game's embedded service runs on
// standalone Asio, quillory-server on Boost.Asio); callbacks run on the thread that runs the
// context.
template <typename IoContext, typename SteadyTimer> class BasicAsioTimers : public Timers {
public:
    explicit BasicAsioTimers(IoContext& io) : mIo(io) {}
    ~BasicAsioTimers() override {
        for (auto& [id, timer] : mTimers) {
            timer->cancel();
        }
    }
    BasicAsioTimers(const BasicAsioTimers&) = delete;
    BasicAsioTimers& operator=(const BasicAsioTimers&) = delete;

    TimePoint now() const override { return Clock::now(); }

    TimerId after(Duration delay, std::function<void()> callback) override {
        const TimerId id = mNextId++;
        auto timer = std::make_unique<SteadyTimer>(mIo, delay);
        timer->async_wait([this, id, callback = std::move(callback)](const auto& error) {
            if (error) {
                return; // cancelled; the entry is gone already
            }
            mTimers.erase(id);
            callback();
        });
        mTimers.emplace(id, std::move(timer));
        return id;
    }

    void cancel(TimerId id) override {
        auto found = mTimers.find(id);
        if (found == mTimers.end()) {
            return;
        }
        found->second->cancel();
        mTimers.erase(found);
    }

    size_t pending() const { return mTimers.size(); }

private:
    IoContext& mIo;
    TimerId mNextId = 1;
    std::unordered_map<TimerId, std::unique_ptr<SteadyTimer>> mTimers;
};

} // namespace server
