/*
 * Replaces Qt's process-wide message handler for the object's lifetime. The constructor empties
 * the shared list, so a test sees its own lines only.
 */
#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QtGlobal>

namespace t3orb::testing {

// Collects the lines logged in the macros category while alive.
class MacrosLog {
public:
    MacrosLog() {
        s_lines.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &message) {
                // Messages of other categories are dropped, not passed on.
                if (QByteArrayView(context.category) == "t3orb.macros")
                    s_lines.append(message);
            });
    }
    ~MacrosLog() { qInstallMessageHandler(m_previous); }
    // A copy would restore the handler twice.
    MacrosLog(const MacrosLog &) = delete;
    MacrosLog &operator=(const MacrosLog &) = delete;

    QStringList lines() const { return s_lines; }

private:
    // Static because a message handler is a plain function pointer and can't capture the object.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace t3orb::testing
