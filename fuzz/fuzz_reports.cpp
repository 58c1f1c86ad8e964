// Whatever a mouse (or something pretending to be one) sends: every decoder of input reports,
// and the text forms stored data may carry.
#include "protocol/Frames.h"
#include "protocol/MoveText.h"
#include "protocol/NumericField.h"

#include <cstddef>
#include <cstdint>

using namespace t3orb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const Report report(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    (void)frames::decodeConfig(report);
    (void)frames::decodeKeys(report, frames::MaxKeyRecords);
    (void)frames::versionText(report);
    (void)frames::dongleVersionText(report);
    (void)frames::deviceIdText(report);
    (void)frames::deviceIdLogText(report);

    const QString text = QString::fromUtf8(report);
    (void)parseMoveText(text, true);
    (void)parseMoveText(text, false);
    (void)numericField(text);
    return 0;
}
