#pragma once

#include <QString>

#include <sys/types.h>

namespace t3orb::test {

inline constexpr const char *OpenAsUserFlag = "--open-as-user";

// In the child: finds the mouse with this vendor id (hexadecimal) through the program's hidapi
// backend and opens it; prints "opened" or the error the program gives, and ends with 0 when
// it was found.
int openAsUserChild(const char *vendorId);

struct OpenAttempt {
    int exitCode = -1;
    QString output;
};

// Starts this test binary as another user, among the same fake nodes, to open the mouse.
OpenAttempt openAsUser(uid_t uid, gid_t gid, quint16 vendorId);

} // namespace t3orb::test
