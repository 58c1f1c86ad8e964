#include "ReportDescriptors.h"

namespace t3orb::sim::hidraw {

namespace {

// Short items: the prefix byte holds tag, type and size; 2-byte data is little-endian.
QByteArray item(quint8 prefix, int value) {
    QByteArray bytes(1, char(prefix));
    bytes += char(value & 0xFF);
    if ((prefix & 0x03) == 2)
        bytes += char((value >> 8) & 0xFF);
    return bytes;
}

QByteArray usagePage(int page) {
    return page > 0xFF ? item(0x06, page) : item(0x05, page);
}
QByteArray usage(int value) {
    return item(0x09, value);
}
QByteArray application() {
    return item(0xA1, 0x01);
}
QByteArray endCollection() {
    return QByteArray(1, char(0xC0));
}

// Bytes in and out of a vendor collection, optionally numbered.
QByteArray byteReports(int count, int reportId) {
    QByteArray bytes;
    if (reportId)
        bytes += item(0x85, reportId);
    bytes += item(0x15, 0x00);               // logical minimum 0
    bytes += item(0x26, 0x00FF);             // logical maximum 255
    bytes += item(0x75, 8);                  // report size 8
    bytes += item(0x95, count);              // report count
    bytes += usage(0x01) + item(0x81, 0x02); // input (data, variable, absolute)
    bytes += usage(0x01) + item(0x91, 0x02); // output
    return bytes;
}

} // namespace

QByteArray vendorInterfaceDescriptor() {
    QByteArray mouse = usagePage(0x01) + usage(0x02) + application();
    mouse += usage(0x01) + item(0xA1, 0x00); // the pointer, a physical collection
    mouse += usagePage(0x09) + item(0x19, 1) + item(0x29, 5) + item(0x15, 0) + item(0x25, 1) +
             item(0x95, 5) + item(0x75, 1) + item(0x81, 0x02);
    mouse += item(0x95, 1) + item(0x75, 3) + item(0x81, 0x01);
    mouse += usagePage(0x01) + usage(0x30) + usage(0x31) + item(0x15, 0x81) + item(0x25, 0x7F) +
             item(0x75, 8) + item(0x95, 2) + item(0x81, 0x06);
    mouse += endCollection() + endCollection();
    const QByteArray vendor =
        usagePage(0xFF01) + usage(0x10) + application() + byteReports(64, 0) + endCollection();
    return mouse + vendor;
}

QByteArray updateInterfaceDescriptor() {
    return usagePage(0xFF06) + usage(0x02) + application() + byteReports(63, 11) + endCollection();
}

QByteArray fallbackUpdateDescriptor() {
    return usagePage(0x01) + usage(0x00) + application() + byteReports(64, 0) + endCollection();
}

} // namespace t3orb::sim::hidraw
