#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

namespace t3orb {

// Where the program is: a location text such as "/?productName=T3ORB" and its history. The
// chosen mouse's product name travels in the location, percent-encoded like a URI component.
class Navigation : public QObject {
    Q_OBJECT
public:
    explicit Navigation(QString start = QStringLiteral("/"), QObject *parent = nullptr);

    QString location() const { return m_history.last(); }
    // The decoded productName parameter, or nothing when the location has none.
    std::optional<QString> productName() const;

    void push(const QString &location);
    // Changes the location without a new history entry.
    void replace(const QString &location);
    // Goes back one entry (Alt+Left, the mouse's back button); false when there is none.
    bool back();

    // `path` with the productName parameter set to `name`.
    static QString withProductName(const QString &path, const QString &name);
    static std::optional<QString> productNameOf(const QString &location);

signals:
    void locationChanged(const QString &location);
    // The user went back in history; the screens follow without a restart.
    void popped(const QString &location);

private:
    QStringList m_history;
};

} // namespace t3orb
