/*
 * Runs the firmware updater against a cable mouse made of hidraw nodes and judges the result from
 * the mouse's side: the image it holds, its restarts and its malformed requests. One run goes to
 * its end, the other loses the mouse on the way. Both also require the updater to leave its
 * updating state.
 */
#include "RealHidFixture.h"

#include "firmware/FirmwareUpdater.h"
#include "sim/UpdateInterface.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using sim::UpdateInterface;
using sim::VirtualMouse;

namespace {

// Used twice: as the file's path below the temporary folder, and as the name given to the updater,
// whose base URL is that same folder.
const QString ImageName = QStringLiteral("firmware/T3ORB_V1.0.0(1).bin");

// The cable mouse as hidraw nodes, and the updater over the program's hidapi backend with an
// image in its firmware folder.
struct RealUpdate {
    // Member order matters: the mouse is plugged through path, and the updater is built from
    // backend and folder, so it must come after them and is destroyed before them.
    RealPath path;
    std::shared_ptr<VirtualMouse> mouse = path.plugMouse();
    HidapiBackend backend;
    QTemporaryDir folder;
    QByteArray image = UpdateInterface::makeImage(QStringLiteral("1.0.0"), 8192);
    std::shared_ptr<FirmwareUpdater> updater =
        std::make_shared<FirmwareUpdater>(backend, QUrl::fromLocalFile(folder.path()));

    RealUpdate() {
        mouse->state().firmwareVersion = QStringLiteral("095");
        // QFile creates a file but not its parent folder, so the folder has to be made first.
        QDir(folder.path()).mkpath(QStringLiteral("firmware"));
        QFile file(folder.filePath(ImageName));
        if (file.open(QIODevice::WriteOnly))
            file.write(image);
    }
    UpdateInterface &boot() { return *mouse->updateInterface(); }
    // Three outcomes: true, false, or empty when 60 seconds pass. The tests compare with true or
    // false, so a hang never counts as the expected failure.
    std::optional<bool> update() {
        return runWithin(updater->startUpdate(VirtualMouse::CableVendorId, VirtualMouse::ProductId,
                                              QStringLiteral("T3ORB"), ImageName),
                         60000);
    }
};

} // namespace

TEST(RealHidFirmware, AnImageReachesTheFlashOverTheUpdateInterface) {
    SKIP_WITHOUT_FAKE_HIDRAW();
    RealUpdate u;
    EXPECT_EQ(u.update(), true);
    EXPECT_EQ(u.boot().image(), u.image);
    EXPECT_EQ(u.boot().restarts(), 1);
    EXPECT_EQ(u.boot().malformedRequests(), 0);
    EXPECT_FALSE(u.updater->isUpdating);
}

TEST(RealHidFirmware, AMouseUnpluggedDuringTheUpdateEndsTheRunAsFailed) {
    SKIP_WITHOUT_FAKE_HIDRAW();
    RealUpdate u;
    u.boot().faults().unplugBeforeRequest = 6; // among the first data packets
    EXPECT_EQ(u.update(), false);
    EXPECT_FALSE(u.path.nodes.isPlugged(*u.mouse));
    EXPECT_TRUE(u.boot().image().isEmpty()); // nothing was taken for a new firmware
    EXPECT_EQ(u.boot().restarts(), 0);
    EXPECT_FALSE(u.updater->isUpdating);
}
