/*
 * Reads the system's local time, not UTC, with GetLocalTime, down to the millisecond.
 */
#include "storage/clock.h"

#include <windows.h>

namespace linkstow {

LocalTime SystemClock::now()
{
    SYSTEMTIME local {};
    GetLocalTime(&local);
    return { local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds };
}

} // namespace linkstow
