#pragma once

#include <QString>

namespace t3orb::host {

// The tray's quit item in the language whose code the program reports; codes compare exactly
// and case-sensitively, and any code without a text of its own gives "退出".
QString trayQuitText(const QString &languageCode);

inline const QString DefaultTrayQuitText = QStringLiteral("退出");

} // namespace t3orb::host
