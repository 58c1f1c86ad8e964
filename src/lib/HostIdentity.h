#pragma once

#include <QString>

namespace t3orb::host {

inline const QString ProductName = QStringLiteral("FERRONIX T3ORB");
inline const QString ProductVersion = QStringLiteral("1.6.1");
// Every copy of one installation derives the same single-instance names from this.
inline const QString ApplicationId = QStringLiteral("com.ferronix.t3orb");
// Decide the user's data folder: <AppDataLocation> = .../ferronix/t3orb
inline const QString OrganizationName = QStringLiteral("ferronix");
inline const QString ApplicationName = QStringLiteral("t3orb");
// The label of the one main window, as an object name.
inline const QString MainWindowLabel = QStringLiteral("main");

} // namespace t3orb::host
