#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <nlohmann/json.hpp>

namespace t3orb::cli {

// Exit codes scripts can rely on.
enum Exit { Success = 0, DeviceFailure = 1, BadUsage = 2 };

// Where a command writes: plain text for people, or one JSON document for scripts. Errors go to
// standard error in both cases (and into the JSON document as "error").
class CliOutput {
public:
    CliOutput(QTextStream &out, QTextStream &err, bool json)
        : m_out(out), m_err(err), m_json(json) {}

    bool json() const { return m_json; }
    // A line of text (ignored in JSON mode).
    void line(const QString &text);
    // The command's JSON result (ignored in text mode); printed once at the end.
    nlohmann::ordered_json &result() { return m_result; }
    // An error message; returns `code` so a command can end with `return out.fail(...)`.
    int fail(int code, const QString &message);
    QTextStream &errors() { return m_err; }
    // Keeps the lines of text back until finish(), for a command whose outcome is only known at
    // its end: a change the store did not take must not read as done.
    void holdLines() { m_holding = true; }
    void dropHeldLines() { m_held.clear(); }
    // Prints the JSON result, when in JSON mode.
    void finish();

private:
    QTextStream &m_out;
    QTextStream &m_err;
    bool m_json;
    bool m_holding = false;
    QStringList m_held;
    nlohmann::ordered_json m_result = nlohmann::ordered_json::object();
};

} // namespace t3orb::cli
