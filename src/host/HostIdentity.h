#pragma once

#include "host/HostVersion.h"

#include <QString>

namespace t3orb::host {

inline const QString ProductName = QStringLiteral("FERRONIX T3ORB");
// From the project version in the top-level CMakeLists.txt, the one place it is written.
inline const QString ProductVersion = QStringLiteral(T3ORB_VERSION);
// Every copy of one installation derives the same single-instance names from this.
inline const QString ApplicationId = QStringLiteral("com.ferronix.t3orb");
// Decide the user's data folder: <AppDataLocation> = .../ferronix/t3orb
inline const QString OrganizationName = QStringLiteral("ferronix");
inline const QString ApplicationName = QStringLiteral("t3orb");
// The label of the one main window, as an object name.
inline const QString MainWindowLabel = QStringLiteral("main");

} // namespace t3orb::host
