#pragma once

#include <QByteArray>

namespace t3orb {

// Whether a HID report descriptor numbers its reports (has a Report ID item). The reports of
// such an interface begin with their report id when read from the platform, unlike those of
// an interface with one unnumbered report.
bool declaresReportIds(const QByteArray &descriptor);

} // namespace t3orb
