/*
 * Sends text lines to the output at once or into a held list, and leaves held lines and the JSON
 * document to finish(), which flushes both streams.
 */
#include "CliOutput.h"

namespace t3orb::cli {

void CliOutput::line(const QString &text) {
    if (m_json)
        return;
    if (m_holding)
        m_held.append(text);
    else
        m_out << text << '\n';
}

int CliOutput::fail(int code, const QString &message) {
    m_err << "t3orb-cli: " << message << '\n';
    m_err.flush();
    if (m_json)
        m_result["error"] = message.toStdString();
    return code;
}

void CliOutput::finish() {
    for (const QString &text : std::as_const(m_held))
        m_out << text << '\n';
    // Emptied so that another finish() would not print these lines twice.
    m_held.clear();
    if (m_json)
        m_out << QString::fromStdString(m_result.dump(2)) << '\n';
    m_out.flush();
    m_err.flush();
}

} // namespace t3orb::cli
