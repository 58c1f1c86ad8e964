#pragma once

#include <QString>

namespace t3orb::firmware {

// The newest firmware this build of the program carries, and where its image is found
// (relative to the firmware base).
inline const QString LatestVersion = QStringLiteral("1.0.0");
inline const QString ImageLocation =
    QStringLiteral("firmware/K318_A_3395_BREXO_D267_260309_V2.2.5(1).bin");

// Versions are numbers joined by "."; they compare number by number from the left, a missing
// number counting as 0 (so "1.0" equals "1.0.0"). Negative when `a` is older than `b`.
int compareVersions(const QString &a, const QString &b);

} // namespace t3orb::firmware
