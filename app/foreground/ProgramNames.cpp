#include "ForegroundSource.h"

#include <algorithm>

namespace t3orb {

QString programFileName(const QString &pathOrName) {
    // Both separators count on every system: a name typed on Linux may come from a Windows path.
    const qsizetype separator = std::max(pathOrName.lastIndexOf(QLatin1Char('/')),
                                         pathOrName.lastIndexOf(QLatin1Char('\\')));
    return pathOrName.mid(separator + 1);
}

bool sameProgram(const QString &a, const QString &b) {
    const QString nameA = programFileName(a);
    const QString nameB = programFileName(b);
    return !nameA.isEmpty() && nameA.compare(nameB, Qt::CaseInsensitive) == 0;
}

} // namespace t3orb
