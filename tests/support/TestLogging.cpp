/*
 * Keeps the program's log lines out of test output and lets a test collect those of one category.
 * Both work through Qt's message handler, of which one is installed at a time, so each keeps the
 * handler it replaced to pass other lines on.
 */
#include "TestLogging.h"

#include <QByteArrayView>
#include <QLoggingCategory>

namespace t3orb::test {

namespace {

QtMessageHandler s_passOn = nullptr;
CapturedLog *s_capture = nullptr;

bool isProgramCategory(const QMessageLogContext &context) {
    return context.category && QByteArrayView(context.category).startsWith("t3orb.");
}

void dropProgramLines(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (!isProgramCategory(context) && s_passOn)
        s_passOn(type, context, text);
}

} // namespace

void quietProgramLogs() {
    // T3ORB_LOG=0 and a value that is no number both read as 0, the same as unset.
    if (qEnvironmentVariableIntValue("T3ORB_LOG") != 0 ||
        !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        return;
    QLoggingCategory::setFilterRules(QStringLiteral("t3orb.*.debug=false\nt3orb.*.info=false"));
    s_passOn = qInstallMessageHandler(&dropProgramLines);
}

CapturedLog::CapturedLog(const char *category)
    : m_category(category), m_previous(qInstallMessageHandler(&CapturedLog::handle)),
      m_outer(s_capture) {
    s_capture = this;
}

CapturedLog::~CapturedLog() {
    s_capture = m_outer;
    qInstallMessageHandler(m_previous);
}

bool CapturedLog::contains(const QString &part) const {
    for (const QString &line : m_lines) {
        if (line.contains(part))
            return true;
    }
    return false;
}

void CapturedLog::handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    CapturedLog *capture = s_capture;
    // The whole name is compared, so a capture of "t3orb.a" takes no line of "t3orb.a.b". The type
    // is not looked at.
    if (capture && context.category && qstrcmp(context.category, capture->m_category) == 0)
        capture->m_lines.append(text);
    else if (capture && capture->m_previous)
        capture->m_previous(type, context, text);
}

} // namespace t3orb::test
