#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace t3orb::test {

// Keeps the program's own log lines (categories t3orb.*) out of test output: a test run would
// otherwise print thousands of protocol lines. Debug and info lines are switched off; warnings
// stay switched on, so tests can capture them with a message handler, but are not printed.
// T3ORB_LOG=1, or rules of one's own in QT_LOGGING_RULES, bring everything back.
void quietProgramLogs();

// Collects the warnings of one category while it lives (they reach it even when the output is
// quiet), and passes every other line on.
class CapturedLog {
public:
    explicit CapturedLog(const char *category);
    ~CapturedLog();
    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    const QStringList &lines() const { return m_lines; }
    bool contains(const QString &part) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    const char *m_category;
    QtMessageHandler m_previous;
    CapturedLog *m_outer;
    QStringList m_lines;
};

} // namespace t3orb::test
