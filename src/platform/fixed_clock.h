// A clock that stands still at a given moment: tests bind it with setClock().
#pragma once

#include "platform/clock.h"

#include <ctime>

namespace tq {

class FixedClock : public Clock {
public:
    explicit FixedClock(std::time_t seconds, int hundredths = 0) : s_(seconds), h_(hundredths) {}
    void now(std::time_t& seconds, int& hundredths) const override {
        seconds = s_;
        hundredths = h_;
    }
    void set(std::time_t seconds) { s_ = seconds; }

private:
    std::time_t s_;
    int h_;
};

} // namespace tq
