#pragma once
// When the window lets its pending events through during a transfer: at most once
// in a short interval, however many rows the transfer reports in it. Repainting
// the progress boxes for every row would cost the transfer most of its time; a
// few dozen times a second keeps the window answering and the progress moving.

#include <chrono>
#include <optional>

namespace morvane {

class EventGate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{20};

    explicit EventGate(std::chrono::milliseconds interval = kInterval) : interval_(interval) {}

    // True when events are due at `now`: the first time after reset(), and then
    // once the interval has passed since the last letThrough().
    bool due(Clock::time_point now) const { return !last_ || now - *last_ >= interval_; }
    // Events were let through; the interval runs from `now`.
    void letThrough(Clock::time_point now) { last_ = now; }
    // The next call is due at once (a new transfer starts).
    void reset() { last_.reset(); }

private:
    std::chrono::milliseconds interval_;
    std::optional<Clock::time_point> last_;
};

}  // namespace morvane
