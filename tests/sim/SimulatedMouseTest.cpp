#include "sim/Simulation.h"
#include "sim/VirtualMouse.h"

#include "sim/UpdateInterface.h"
#include "support/EventLoop.h"
#include "support/SimulatedTime.h"
#include "support/TestLogging.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::sim;

namespace {

struct StateFolder {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("virtual-mouse.json"));

    void write(const QByteArray &bytes) const {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray read(const QString &path) const {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

// What a person changed on the virtual mouse in one run is there in the next, unless the next
// starts afresh; a run that changed nothing writes nothing.
TEST(SimulatedMouse, KeepsWhatWasChangedBetweenRunsUnlessStartedAfresh) {
    StateFolder folder;
    {
        SimBackend backend;
        SimulatedMouse first(backend, folder.file, false);
        EXPECT_EQ(first.mouse().dpiValue(1), VirtualMouse().dpiValue(1));
        EXPECT_EQ(first.mouse().state().firmwareVersion, SimulatedMouse::FirstFirmwareVersion)
            << "older than any release, so the update can be tried";
        first.mouse().setDpiValue(1, 1234);
        ASSERT_TRUE(first.save());
    }
    {
        SimBackend backend;
        SimulatedMouse second(backend, folder.file, false);
        EXPECT_EQ(second.mouse().dpiValue(1), 1234);
        EXPECT_EQ(second.mouse().state().firmwareVersion, QStringLiteral("099"));
        second.mouse().state().firmwareVersion = QStringLiteral("100"); // updated
        ASSERT_TRUE(second.save());
        SimulatedMouse updated(backend, folder.file, false);
        EXPECT_EQ(updated.mouse().state().firmwareVersion, QStringLiteral("100"));
        QFile::remove(folder.file);
        EXPECT_TRUE(second.save());
        EXPECT_FALSE(QFile::exists(folder.file)) << "unchanged: nothing written";
        second.mouse().setDpiValue(1, 4321);
        ASSERT_TRUE(second.save());
    }
    SimBackend backend;
    SimulatedMouse afresh(backend, folder.file, true);
    EXPECT_EQ(afresh.mouse().dpiValue(1), VirtualMouse().dpiValue(1));
    ASSERT_TRUE(afresh.save());
    SimulatedMouse again(backend, folder.file, false);
    EXPECT_EQ(again.mouse().dpiValue(1), VirtualMouse().dpiValue(1));
}

// A state file that is not one starts the mouse afresh, is set aside rather than overwritten,
// and the log says why.
TEST(SimulatedMouse, AFileThatIsNotAStateIsSetAsideAndTheMouseStartsAfresh) {
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *reason;
    };
    const QList<Case> cases{
        {"not JSON", "{\"config\":", "not a JSON object"},
        {"too large", QByteArray(SimulatedMouse::MaxStateBytes + 1, ' '), "larger than"},
    };
    for (const Case &c : cases) {
        StateFolder folder;
        folder.write(c.bytes);
        test::CapturedLog log("t3orb.sim");
        SimBackend backend;
        SimulatedMouse mouse(backend, folder.file, false);
        EXPECT_EQ(mouse.mouse().dpiValue(1), VirtualMouse().dpiValue(1)) << c.what;
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.reason))) << c.what;
        EXPECT_EQ(folder.read(folder.file + QStringLiteral(".broken")), c.bytes) << c.what;
        EXPECT_FALSE(QFile::exists(folder.file)) << c.what;
    }
}

} // namespace

namespace {

// Unplugged, then behind its receiver, then on its cable again: the backend shows what a real
// mouse would, and the mouse keeps what it holds across the moves.
TEST(SimulatedMouse, UnplugsAndPlugsInByCableOrReceiverKeepingItsState) {
    SimBackend backend;
    SimulatedMouse mouse(backend, QString(), false);
    auto vendors = [&] {
        QList<int> ids;
        for (const HidDevicePtr &device : backend.getDevices())
            ids << device->vendorId();
        return ids;
    };
    ASSERT_FALSE(vendors().isEmpty());
    EXPECT_TRUE(vendors().contains(VirtualMouse::CableVendorId));
    mouse.mouse().setDpiValue(2, 2222);

    mouse.unplug();
    EXPECT_FALSE(mouse.plugged());
    EXPECT_TRUE(vendors().isEmpty());

    mouse.plugIn(VirtualMouse::Link::Receiver);
    EXPECT_TRUE(mouse.plugged());
    EXPECT_EQ(mouse.link(), VirtualMouse::Link::Receiver);
    EXPECT_EQ(vendors(), QList<int>{VirtualMouse::ReceiverVendorId}) << "no update port behind it";
    EXPECT_EQ(mouse.mouse().dpiValue(2), 2222);

    mouse.plugIn(VirtualMouse::Link::Cable);
    EXPECT_TRUE(vendors().contains(VirtualMouse::CableVendorId));
    EXPECT_FALSE(vendors().contains(VirtualMouse::ReceiverVendorId));
    EXPECT_EQ(mouse.mouse().dpiValue(2), 2222);
}

} // namespace

namespace {

// The image offered for the virtual mouse names its version where the boot loader reads it, and
// one already there is left alone.
TEST(SimulatedMouse, OffersAFirmwareImageOnceInTheFolderAsked) {
    QTemporaryDir folder;
    const QString relative = QStringLiteral("firmware/image (1).bin");
    ASSERT_TRUE(SimulatedMouse::offerFirmware(folder.path(), relative, QStringLiteral("1.0.0")));
    QFile image(folder.filePath(relative));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    const QByteArray bytes = image.readAll();
    EXPECT_EQ(bytes.size(), SimulatedMouse::FirmwareImageBytes);
    EXPECT_TRUE(bytes.startsWith("T3ORB VERSION=1.0.0\n"));
    image.close();

    ASSERT_TRUE(image.open(QIODevice::WriteOnly | QIODevice::Truncate));
    image.write("kept");
    image.close();
    ASSERT_TRUE(SimulatedMouse::offerFirmware(folder.path(), relative, QStringLiteral("1.0.0")));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_EQ(image.readAll(), QByteArray("kept"));
}

} // namespace

namespace {

// After an update the mouse restarts: it leaves the bus and comes back on the same link a moment
// later, unless the person unplugged it meanwhile.
TEST(SimulatedMouse, LeavesTheBusAndComesBackWhenItRestartsAfterAnUpdate) {
    test::SimulatedTime time;
    SimBackend backend(time.clock);
    SimulatedMouse mouse(backend, QString(), false);
    ASSERT_TRUE(mouse.mouse().updateInterface());
    const qint64 start = time.now();
    emit mouse.mouse().updateInterface()->restarted();
    EXPECT_TRUE(mouse.plugged()) << "not while the request that restarted it is answered";
    ASSERT_TRUE(test::spinUntil([&] { return !mouse.plugged(); }));
    ASSERT_TRUE(test::spinUntil([&] { return mouse.plugged(); }));
    EXPECT_EQ(time.now() - start, SimulatedMouse::RestartMs);
    EXPECT_EQ(mouse.link(), VirtualMouse::Link::Cable);

    emit mouse.mouse().updateInterface()->restarted();
    ASSERT_TRUE(test::spinUntil([&] { return !mouse.plugged(); }));
    mouse.unplug(); // the person's choice
    test::spin(2 * SimulatedMouse::RestartMs);
    EXPECT_FALSE(mouse.plugged());
}

} // namespace
