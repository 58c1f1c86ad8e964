/*
 * Runs the hidapi backend and device against the machine itself and not a simulation, so the
 * checks must hold with or without HID hardware present. One test compares enumeration with the
 * hidraw nodes under /dev; the other opens paths that are no HID device and expects a refusal that
 * names the reason.
 */
#include "hid/HidapiBackend.h"
#include "hid/HidSession.h"
#include "hid/HidapiDevice.h"

#include "support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

TEST(HidapiBackend, EnumeratesWithoutErrorsAndFindsNothingWithoutHidNodes) {
    HidapiBackend backend;
    HidSession session(backend);

    HidDeviceList devices;
    EXPECT_NO_THROW(devices = backend.getDevices());
    const QList<HidCacheEntry> mice = run(session.discovery().devices());

    // QDir::System is needed because entryList() otherwise leaves device nodes out. With nodes
    // present the result depends on the machine, so emptiness is checked only when there are none.
    const bool machineHasHidNodes = !QDir(QStringLiteral("/dev"))
                                         .entryList({QStringLiteral("hidraw*")}, QDir::System)
                                         .isEmpty();
    if (!machineHasHidNodes) {
        EXPECT_TRUE(devices.isEmpty());
        EXPECT_TRUE(mice.isEmpty());
    }
    for (const HidDevicePtr &device : devices)
        EXPECT_TRUE(device->collections().has_value());
}

TEST(HidapiDevice, ANodeThatIsNoHidDeviceIsRefusedWithTheReason) {
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "device nodes are told apart on Linux only";
#endif
    QTemporaryDir folder;
    // An ordinary file with the name of a hidraw node, so that a check by name alone would let it
    // through.
    QFile plain(folder.filePath(QStringLiteral("hidraw9")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        QByteArray path;
        const char *reason;
        bool needsSysfs; // to tell a device node's kind
    } cases[] = {
        {plain.fileName().toLocal8Bit(), "not a device node", false},
        {"/dev/null", "not of a HID device", true},
        {folder.filePath(QStringLiteral("hidraw10")).toLocal8Bit(), "gone", false},
    };
    for (const auto &c : cases) {
        if (c.needsSysfs && !QFileInfo(QStringLiteral("/sys/dev/char")).isDir())
            continue;
        // Built outside the try block: the constructor has to accept a bad path, and only open()
        // may refuse it.
        HidapiDevice device(c.path, 0xA8A4, 0x2255, QStringLiteral("T3ORB"), {});
        try {
            device.open();
            ADD_FAILURE() << c.path.constData() << " opened";
        } catch (const HidError &e) {
            const QString message = QString::fromUtf8(e.what());
            const std::string text = e.what();
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.reason))) << text;
            // "Success" is the system's text for error code 0; finding it would mean that the
            // reason was taken from a code nobody had set.
            EXPECT_FALSE(message.contains(QStringLiteral("Success"))) << text;
        }
        EXPECT_FALSE(device.opened());
    }
}
