#pragma once

#include <QtGlobal>

namespace t3orb::keys {

// The operating systems whose shortcuts the function catalogue knows. Apple systems share the Mac
// shortcuts; anything that is neither Apple nor Windows gets only the universal functions.
enum class OperatingSystem { Mac, Windows, Other };

// The system this program was built for, which is the one it runs on. Callers take it as a
// default argument so tests can ask for every system on any machine.
constexpr OperatingSystem hostOperatingSystem() {
#if defined(Q_OS_DARWIN)
    return OperatingSystem::Mac;
#elif defined(Q_OS_WIN)
    return OperatingSystem::Windows;
#else
    return OperatingSystem::Other;
#endif
}

} // namespace t3orb::keys
