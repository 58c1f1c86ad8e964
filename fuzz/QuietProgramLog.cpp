// The program logs every file it refuses and every report it cannot read. At hundreds of inputs
// a second those lines would bury libFuzzer's own output and set the pace of the run.
// T3ORB_LOG=1, or rules of one's own in QT_LOGGING_RULES, bring them back.
#include <QLoggingCategory>

namespace {
[[maybe_unused]] const bool programLogQuiet = [] {
    if (qEnvironmentVariableIntValue("T3ORB_LOG") != 0 ||
        !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        return false;
    QLoggingCategory::setFilterRules(QStringLiteral("t3orb.*=false"));
    return true;
}();
} // namespace
