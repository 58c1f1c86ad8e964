#pragma once

#include <QByteArray>

namespace t3orb::sim::hidraw {

// Report descriptors that declare the top-level collections of the mouse's interfaces, as the
// kernel hands them to hidapi.
//
// The vendor interface: the pointer (Generic Desktop, Mouse) and the vendor collection
// (0xFF01, 0x10) with 64-byte unnumbered input and output reports.
QByteArray vendorInterfaceDescriptor();
// The boot loader's update interface: vendor page 0xFF06, usage 2, report 11 of 63 bytes.
QByteArray updateInterfaceDescriptor();
// The older update interface: Generic Desktop usage 0, unnumbered 64-byte reports.
QByteArray fallbackUpdateDescriptor();

} // namespace t3orb::sim::hidraw
