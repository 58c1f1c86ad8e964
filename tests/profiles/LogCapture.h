/*
 * Diverts Qt's log messages of one category into a list that a test can search, and passes the
 * rest to the handler that was installed before. A Qt message handler is a plain function without
 * an object, so the live capture is reached through a static pointer; hence one capture at a time.
 */
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace t3orb::test {

// Collects the messages of one logging category while it lives.
class LogCapture {
public:
    explicit LogCapture(const char *category) : m_category(category) {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &messages() const { return m_messages; }
    bool contains(const QString &part) const {
        for (const QString &message : m_messages) {
            if (message.contains(part))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (s_current && context.category && qstrcmp(context.category, s_current->m_category) == 0)
            s_current->m_messages.append(text);
        else if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }

    static inline LogCapture *s_current = nullptr;
    // Kept as a pointer, not copied: the text must outlive the capture, as a literal does.
    const char *m_category;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

} // namespace t3orb::test
