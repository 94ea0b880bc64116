#pragma once

#include "storage/date_time_text.h"

namespace linkstow {

// The local wall clock, behind a seam so that tests can set the time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual LocalTime now() = 0;
};

class SystemClock final : public Clock
{
public:
    LocalTime now() override;
};

} // namespace linkstow
