#pragma once

#include <cstdlib>
#include <unistd.h>

namespace linkstow {

// Runs a piece of a test as an ordinary user when the tests run as root, who may read and write
// anywhere. The real user stays root, so the guard can switch back.
class OrdinaryUser
{
public:
    OrdinaryUser()
        : m_switched(geteuid() == 0 && seteuid(65534) == 0)
    {}
    ~OrdinaryUser()
    {
        if (m_switched && seteuid(0) != 0)
            std::abort();
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool m_switched;
};

} // namespace linkstow
