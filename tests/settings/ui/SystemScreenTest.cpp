/*
 * Walks the system tab through its two jobs, updating the firmware and restoring the factory
 * settings, and checks the screen and the virtual mouse side by side. The tests share a fixture
 * that swaps in a system page knowing where a firmware image lies, and then opens that tab. From
 * there a click opens a dialog, its confirm button starts the work, and the test spins simulated
 * time until the model, a notice or the mouse shows the result. Cancelling and leaving halfway are
 * checked by counting the requests the mouse receives.
 */
#include "SettingsFixture.h"

#include "protocol/DeviceLayout.h"
#include "protocol/MouseConfig.h"
#include "settings/actions/DpiScreenModel.h"
#include "settings/actions/SettingsWrites.h"
#include "settings/actions/SystemScreenModel.h"
#include "settings/ui/DpiScreen.h"
#include "settings/ui/FirmwareUpdateDialog.h"
#include "settings/ui/StripedProgressBar.h"
#include "settings/ui/SystemRow.h"
#include "settings/ui/SystemScreen.h"
#include "sim/UpdateInterface.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/Toast.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The "mousesetting" tab, with an image for the update in the program's data folder.
struct SystemTab : SettingsFixture {
    // Points at the page held in the tabs, so it is for use only while `tabs` is alive; the last
    // test resets that early.
    ui::SystemScreen *screen;
    // Kept in memory as well as on disk, so that a finished update can be compared byte for byte
    // with what the mouse took in.
    QByteArray image = sim::UpdateInterface::makeImage(QStringLiteral("1.0.0"), 6000);

    explicit SystemTab(sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable)
        : SettingsFixture(link) {
        QFile file(folder.filePath(QStringLiteral("update.bin")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        Features features;
        features.firmwareFile = file.fileName();
        // Replaces the page the base fixture's tabs came with, whose features named no firmware
        // file. The bytes written above may still be buffered here; `file` flushes them when the
        // constructor ends, before a test can start an update.
        tabs->setPage(QStringLiteral("mousesetting"), new ui::SystemScreen(context(), features));
        tabs->chooseTab(QStringLiteral("mousesetting"));
        screen = qobject_cast<ui::SystemScreen *>(tabs->page(QStringLiteral("mousesetting")));
    }
    // This dialog exists even when it was never opened, as the version test relies on after
    // clicking a disabled button. The reset question differs: its pointer is null once it has been
    // closed.
    ui::FirmwareUpdateDialog &dialog() { return *screen->updateDialog(); }
    // Lists only the notices on show at this moment, so a test waiting for one has to ask again
    // inside spinUntil().
    QStringList noticesShown() {
        QStringList texts;
        for (ui::Toast *toast : ui::Toast::shownIn(tabs.get()))
            texts.append(toast->text());
        return texts;
    }
};

TEST(SystemScreen, ShowsTheVersionRowForEachVersionAndConnection) {
    // The link matters as much as the version: 0.9.5 can be updated by cable but has to wait
    // behind the receiver. The tip stays blue in both cases and turns to half-transparent white
    // only when there is nothing to install.
    const struct {
        const char *version;
        sim::VirtualMouse::Link link;
        const char *button;
        bool enabled;
        QColor tip;
    } cases[] = {
        {"0.9.5", sim::VirtualMouse::Link::Cable, "Update Online", true, QColor(0x00, 0x66, 0xFF)},
        {"1.0.0", sim::VirtualMouse::Link::Cable, "Up to Date", false, QColor(255, 255, 255, 128)},
        {"0.9.5", sim::VirtualMouse::Link::Receiver, "Waiting to Connect", false,
         QColor(0x00, 0x66, 0xFF)},
    };
    for (const auto &c : cases) {
        SystemTab s(c.link);
        s.context().setDeviceVersion(QString::fromLatin1(c.version));
        ui::SystemRow &row = *s.screen->versionRow();
        EXPECT_EQ(row.nameLabel()->text(),
                  QStringLiteral("Mouse Firmware Version:") + QString::fromLatin1(c.version));
        EXPECT_EQ(row.button()->text(), QString::fromLatin1(c.button)) << c.version;
        EXPECT_EQ(row.button()->isEnabled(), c.enabled) << c.button;
        // The alpha is compared by itself because rgb() reports it as 255 whatever it is; the top
        // byte of rgba() gives the 128 of the faded tip.
        EXPECT_EQ(row.tipColor().rgba() >> 24, c.tip.rgba() >> 24) << c.button;
        EXPECT_EQ(row.tipColor().rgb(), c.tip.rgb()) << c.button;
        EXPECT_TRUE(s.screen->upgradeTipLabel()->text().startsWith(
            QStringLiteral("To ensure a stable online update, use a wired connection.")));
        EXPECT_TRUE(s.screen->resetRow()->button()->isEnabled());
        // A disabled button opens nothing.
        QTest::mouseClick(row.button(), Qt::LeftButton);
        EXPECT_EQ(s.dialog().isVisible(), c.enabled);
    }
}

TEST(SystemScreen, TheUpdateDialogStaysOpenAfterARunUntilCancel) {
    SystemTab s;
    s.context().setDeviceVersion(QStringLiteral("0.9.5"));
    QTest::mouseClick(s.screen->versionRow()->button(), Qt::LeftButton);
    ui::FirmwareUpdateDialog &dialog = s.dialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.cancelButton()->isVisible());
    EXPECT_FALSE(dialog.progressBar()->isVisible());

    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    // Catches the run in its middle: far enough for progress to show, with the checks below made
    // before it ends.
    ASSERT_TRUE(spinUntil([&] { return dialog.progressBar()->value() >= 30; }));
    EXPECT_FALSE(dialog.cancelButton()->isVisible());
    EXPECT_FALSE(dialog.confirmButton()->isVisible());
    EXPECT_TRUE(dialog.progressBar()->isDrifting());
    EXPECT_TRUE(dialog.messageLabel()->text().endsWith(u'%'));
    // Escape closes a QDialog by default, so staying open here depends on the dialog refusing it
    // during a run.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "a running update cannot be dismissed";

    // Waits on the model, since the dialog stays open after the run and its visibility would not
    // tell when the work is over.
    ASSERT_TRUE(spinUntil([&] { return !s.screen->model().updateRunning(); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.cancelButton()->isVisible());
    EXPECT_EQ(dialog.progressBar()->value(), 100);
    EXPECT_FALSE(dialog.progressBar()->isDrifting());
    EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("固件升级成功！设备将自动重启"));
    EXPECT_TRUE(s.noticesShown().contains(
        QStringLiteral("Firmware update successful! The device will restart automatically")));
    EXPECT_EQ(s.mouse->updateInterface()->image(), s.image);

    // Goes 10 ms past the reset delay, so the timer that brings the question back has fired.
    spin(SystemScreenModel::ProgressResetMs + 10);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.progressBar()->isVisible()) << "the question again, 3 s after the run";
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SystemScreen, FactoryResetBringsBackTheLayoutsDpiLevelsOnScreenAndMouse) {
    SystemTab s;
    MouseConfig changed = *s.context().mouseConfigInfo();
    // Moves two levels to new values first, so the reset has something to undo.
    changed.dpi1_value = 400;
    changed.dpi2_value = 12000;
    writeMouseConfig(s.context(), changed);
    // The write has to arrive before the reset starts, or the two could overlap. The mouse counts
    // levels from 1, so its level 2 is `dpi2_value`, which the DPI model calls level 1.
    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiValue(2) == 12000; }));

    QTest::mouseClick(s.screen->resetRow()->button(), Qt::LeftButton);
    ui::ConfirmDialog *question = s.screen->resetDialog();
    ASSERT_TRUE(question && question->isVisible());
    EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("Restore"));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return s.noticesShown().contains(u"Mouse has been reset"); }));

    // The expected values come from the layout for this device id, so the test holds whatever
    // levels that layout sets.
    const MouseConfig defaults =
        MouseConfig::fromJson(loadDefaultConfig(s.context().deviceId())->config);
    s.tabs->chooseTab(QStringLiteral("mousedpi"));
    DpiScreenModel &dpi = s.tabs->dpiScreen()->model();
    const int expected[] = {defaults.dpi1_value, defaults.dpi2_value, defaults.dpi3_value};
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(dpi.sliderValue(level), expected[level]) << level;
        EXPECT_EQ(s.mouse->dpiValue(level + 1), expected[level]) << level;
    }
}

TEST(SystemScreen, CancellingTheResetQuestionChangesNothing) {
    SystemTab s;
    QTest::mouseClick(s.screen->resetRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(s.screen->resetDialog());
    // Counted with the question already open, so requests made by opening it do not matter. The
    // half second after Escape gives a delayed write time to show up.
    const int sent = s.mouse->requestCount();
    QTest::keyClick(s.screen->resetDialog(), Qt::Key_Escape);
    spin(500);
    EXPECT_EQ(s.mouse->requestCount(), sent);
    EXPECT_FALSE(s.screen->resetDialog());
}

TEST(SystemScreen, ButtonsAreReachedByKeyboardAndNamed) {
    SystemTab s;
    s.context().setDeviceVersion(QStringLiteral("0.9.5"));
    QPushButton *update = s.screen->versionRow()->button();
    ASSERT_TRUE(SettingsFixture::tabTo(update));
    EXPECT_EQ(update->accessibleName(), QStringLiteral("Update Online"));
    QTest::keyClick(update, Qt::Key_Space);
    EXPECT_TRUE(s.dialog().isVisible());
    // The dialog has to go first, because tabTo() walks on from the widget that has the focus, and
    // that should be back among the tabs.
    QTest::mouseClick(s.dialog().cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(SettingsFixture::tabTo(s.screen->resetRow()->button()));
}

// The user goes home in the middle of an update: the update stops with the screen, and nothing
// more reaches the mouse on its behalf.
TEST(SystemScreen, LeavingInTheMiddleOfAnUpdateLetsTheMouseGo) {
    SystemTab s;
    s.context().setDeviceVersion(QStringLiteral("0.9.5"));
    // Slows the replies so that the run lasts long enough to be left halfway.
    s.mouse->updateInterface()->setLatencyMs(5);
    QTest::mouseClick(s.screen->versionRow()->button(), Qt::LeftButton);
    QTest::mouseClick(s.dialog().confirmButton(), Qt::LeftButton);
    // Taken from the mouse and not from the screen, so it stays valid after the tabs are destroyed
    // below.
    sim::UpdateInterface &boot = *s.mouse->updateInterface();
    ASSERT_TRUE(spinUntil([&] { return boot.requestCount() > 10; }));
    // Destroys the window with the update still running. The fixture's destructor resets the same
    // pointer again, which does nothing once it is null.
    s.tabs.reset();
    const int sent = boot.requestCount();
    spin(3000);
    EXPECT_EQ(boot.requestCount(), sent);
    // Besides falling silent, the update has to close the port, and it must not have restarted the
    // mouse on a half-written image.
    EXPECT_FALSE(boot.opened());
    EXPECT_EQ(boot.restarts(), 0);
}

} // namespace
