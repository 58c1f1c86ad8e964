/*
 * Keeps the history of locations as a list whose last entry is the current one, announces changes
 * by signal, and reads or writes the productName parameter in a location's query.
 */
#include "Navigation.h"

#include <QUrl>

namespace t3orb {

namespace {

// The characters a URI component leaves as they are.
const QByteArray UnreservedMarks = QByteArrayLiteral("-_.!~*'()");

} // namespace

Navigation::Navigation(QString start, QObject *parent) : QObject(parent) {
    // The list never becomes empty after this, as back() keeps the last entry; location() relies
    // on it.
    m_history.append(std::move(start));
}

std::optional<QString> Navigation::productName() const {
    return productNameOf(location());
}

std::optional<QString> Navigation::productNameOf(const QString &location) {
    const qsizetype query = location.indexOf(u'?');
    if (query < 0)
        return std::nullopt;
    // The fragment is cut off first: "/?productName=A%20B#x" gives "A B". The first matching pair
    // wins, and a name without "=" gives an empty text, not nothing.
    const QString parameters = location.mid(query + 1).section(u'#', 0, 0);
    for (const QString &pair : parameters.split(u'&')) {
        const qsizetype equals = pair.indexOf(u'=');
        const QString name = equals < 0 ? pair : pair.left(equals);
        if (QUrl::fromPercentEncoding(name.toUtf8()) != u"productName")
            continue;
        const QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        return QUrl::fromPercentEncoding(value.toUtf8());
    }
    return std::nullopt;
}

QString Navigation::withProductName(const QString &path, const QString &name) {
    // Encoding turns "A&B" into "A%26B", so the name cannot be split into two parameters when it
    // is read back.
    return path.section(u'?', 0, 0) + QStringLiteral("?productName=") +
           QString::fromLatin1(QUrl::toPercentEncoding(name, UnreservedMarks));
}

void Navigation::push(const QString &location) {
    m_history.append(location);
    emit locationChanged(location);
}

void Navigation::replace(const QString &location) {
    if (m_history.last() == location)
        return;
    m_history.last() = location;
    emit locationChanged(location);
}

bool Navigation::back() {
    if (m_history.size() < 2)
        return false;
    m_history.removeLast();
    emit locationChanged(location());
    emit popped(location());
    return true;
}

} // namespace t3orb
