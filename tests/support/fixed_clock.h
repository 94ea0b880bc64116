#pragma once

#include "storage/clock.h"

namespace linkstow {

// A clock that always tells the time it was given.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(LocalTime time)
        : m_time(time)
    {}
    LocalTime now() override { return m_time; }

private:
    LocalTime m_time;
};

} // namespace linkstow
