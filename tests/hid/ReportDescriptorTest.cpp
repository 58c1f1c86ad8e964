/*
 * Checks on raw descriptor bytes that a Report ID item counts only where an item begins, which
 * requires stepping over the data of the items before it.
 */
#include "hid/ReportDescriptor.h"

#include <gtest/gtest.h>

using namespace t3orb;

TEST(ReportDescriptor, TellsNumberedReportsFromUnnumberedOnes) {
    // In fe 03 00 the second byte gives the data length, so three bytes of 85 are skipped and
    // reading goes on at 09 01. A lone 26 announces two data bytes that are not there, and must
    // end the search without reading past the end.
    const struct {
        const char *what;
        QByteArray descriptor;
        bool numbered;
    } cases[] = {
        {"vendor collection, one unnumbered report",
         QByteArray::fromHex("0601ff0910a101750895408101c0"), false},
        {"update interface, report 11", QByteArray::fromHex("0606ff0902a101850b75089540c0"), true},
        // 0x85 inside the data of a two-byte item is no Report ID item
        {"0x85 as data", QByteArray::fromHex("26850075089501"), false},
        {"a long item's data hides 0x85",
         QByteArray::fromHex("fe0300858585"
                             "0901"),
         false},
        {"a Report ID after a long item",
         QByteArray::fromHex("fe0100ff"
                             "8502"),
         true},
        {"cut short", QByteArray::fromHex("26"), false},
        {"empty", QByteArray(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(declaresReportIds(c.descriptor), c.numbered) << c.what;
}
