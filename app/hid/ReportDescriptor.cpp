/*
 * Walks the descriptor item by item, so that a data byte that happens to equal the Report ID
 * prefix is not taken for one.
 */
#include "ReportDescriptor.h"

namespace t3orb {

bool declaresReportIds(const QByteArray &descriptor) {
    constexpr quint8 LongItem = 0xFE;
    constexpr quint8 ReportIdTag = 0x84; // global item, tag 8
    for (qsizetype at = 0; at < descriptor.size();) {
        const auto prefix = quint8(descriptor[at]);
        if (prefix == LongItem) {
            const qsizetype dataSize = at + 1 < descriptor.size() ? quint8(descriptor[at + 1]) : 0;
            at += 3 + dataSize;
            continue;
        }
        // The mask drops the two size bits: 0x85 & 0xFC gives 0x84.
        if ((prefix & 0xFC) == ReportIdTag)
            return true;
        // Size code 3 means four data bytes.
        const int dataSize = (prefix & 0x03) == 3 ? 4 : prefix & 0x03;
        at += 1 + dataSize;
    }
    return false;
}

} // namespace t3orb
