/*
 * Checks the system screen's model: the firmware version and factory reset rows, the update
 * dialog, and a whole firmware update against the virtual mouse's update interface. The fixture
 * sets the mouse's version, connects, writes an update image to a file and hands its path to the
 * model through the features. Updates start with openUpdateDialog and then confirmUpdate, a
 * coroutine that returns whether the update succeeded. Progress is read from the model while it
 * runs, and notices are collected in a list as they are emitted.
 */
#include "settings/actions/SystemScreenModel.h"

#include "context/ContextFixture.h"
#include "sim/UpdateInterface.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Tone = SystemScreenModel::Tone;

namespace {

// A connected virtual mouse at a given firmware version, with the system screen's model.
struct SystemScreen : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse;
    std::unique_ptr<SystemScreenModel> model;
    QList<SystemScreenModel::Notice> notices;
    // 12293 bytes: the length is 5 past a multiple of 4096, so an update also has to deal with an
    // incomplete last piece.
    QByteArray image = sim::UpdateInterface::makeImage(QStringLiteral("1.0.0"), 3 * 4096 + 5);

    explicit SystemScreen(const QString &digits,
                          sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable) {
        mouse = plugMouse(link);
        // Has to be in place before connecting, since the version the rows show is the one learned
        // from the mouse then.
        mouse->state().firmwareVersion = digits;
        locateMouse();
        EXPECT_TRUE(connect());
        // The destructor closes and flushes the file when this constructor returns, so the image
        // is complete before a test can start an update.
        QFile file(folder.filePath(QStringLiteral("update.bin")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        Features features;
        features.firmwareFile = file.fileName();
        model = std::make_unique<SystemScreenModel>(context(), features);
        // The lambda keeps a pointer to the fixture, so the fixture must stay where it was built
        // for as long as the model can emit.
        QObject::connect(model.get(), &SystemScreenModel::notice,
                         [this](const SystemScreenModel::Notice &n) { notices.append(n); });
    }
};

TEST(SystemScreenModel, DerivesTheRowsFromVersionAndConnection) {
    // The full-width colon and comma belong to the expected text even in English; ASCII ones would
    // not compare equal.
    const QString updateTip = QStringLiteral("Latest version detected：V1.0.0，Please update");
    const QString noUpdateTip =
        QStringLiteral("The firmware is already up to date; no update is required");
    // The latest version here is 1.0.0: 0.9.5 is offered the update, while the equal 1.0.0 and the
    // newer 1.0.5 are not. Over the receiver the button is disabled and asks for a connection
    // whatever the version, but the tip and its tone still follow the version.
    const struct {
        const char *digits;
        sim::VirtualMouse::Link link;
        QString name, tips, btn, status;
        Tone tone;
    } cases[] = {
        {"095", sim::VirtualMouse::Link::Cable, "Mouse Firmware Version:0.9.5", updateTip,
         "Update Online", "normal", Tone::Accent},
        {"100", sim::VirtualMouse::Link::Cable, "Mouse Firmware Version:1.0.0", noUpdateTip,
         "Up to Date", "disable", Tone::Half},
        {"105", sim::VirtualMouse::Link::Cable, "Mouse Firmware Version:1.0.5", noUpdateTip,
         "Up to Date", "disable", Tone::Half},
        {"095", sim::VirtualMouse::Link::Receiver, "Mouse Firmware Version:0.9.5", updateTip,
         "Waiting to Connect", "disable", Tone::Accent},
        {"105", sim::VirtualMouse::Link::Receiver, "Mouse Firmware Version:1.0.5", noUpdateTip,
         "Waiting to Connect", "disable", Tone::Half},
    };
    for (const auto &c : cases) {
        SystemScreen s(QString::fromLatin1(c.digits), c.link);
        const auto &row = s.model->versionRow();
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.tips, c.tips) << c.digits;
        EXPECT_EQ(row.btn, c.btn) << c.digits;
        EXPECT_EQ(row.status, c.status) << c.digits;
        EXPECT_EQ(s.model->tipTone(0), c.tone) << c.digits;
        EXPECT_EQ(
            s.model->resetRow(),
            (SystemScreenModel::Row{
                "Restore Factory Settings",
                "All settings will be restored to factory defaults. Please proceed with caution",
                "Factory Reset", "normal", "restoreFactorySetting"}));
        EXPECT_EQ(s.model->tipTone(1), Tone::Half);
    }
}

TEST(SystemScreenModel, RebuildsTheRowsForLanguageAndLatestVersion) {
    SystemScreen s(QStringLiteral("100"));
    s.model->setLatestVersion(QStringLiteral("1.0.1"));
    EXPECT_EQ(s.model->versionRow().status, QStringLiteral("normal"));
    // The rows are built anew in the other language and must keep the latest version set above,
    // not fall back to 1.0.0.
    s.translator.applyLanguage(QStringLiteral("zh_CN"));
    EXPECT_TRUE(s.model->versionRow().tips.contains(QStringLiteral("：V1.0.1，")));
    EXPECT_EQ(s.model->versionRow().btn, s.context().t(QStringLiteral("upgradeNow")));
    // Without this, the comparison above would also pass if the language had not changed at all.
    EXPECT_NE(s.model->versionRow().btn, QStringLiteral("Update Online"));
}

TEST(SystemScreenModel, AnUpdateRunsToTheEndWithTheDialogOpenAndThenResetsItsProgress) {
    SystemScreen s(QStringLiteral("095"));
    s.model->openUpdateDialog();
    ASSERT_TRUE(s.model->updateDialogOpen());

    bool done = false, result = false;
    // The coroutine uses the lambda's captures after it resumes, so the lambda has to be a named
    // local that outlives it.
    auto confirm = [&]() -> QCoro::Task<void> {
        result = co_await s.model->confirmUpdate();
        done = true;
    };
    // A QCoro task starts at once and runs on after its returned object is dropped, which leaves
    // the test free to look at the model in mid-update.
    confirm();
    ASSERT_TRUE(spinUntil([&] { return s.model->progressPercent() >= 50; }));
    EXPECT_TRUE(s.model->updateRunning());
    EXPECT_EQ(s.model->progress().status, QStringLiteral("updating"));
    s.model->closeUpdateDialog(); // not while it runs
    EXPECT_TRUE(s.model->updateDialogOpen());

    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_TRUE(result);
    EXPECT_FALSE(s.model->updateRunning());
    EXPECT_TRUE(s.model->updateDialogOpen());
    EXPECT_EQ(s.model->progress().status, QStringLiteral("success"));
    // Read before the event loop runs again, as the finished progress is kept only for
    // ProgressResetMs.
    EXPECT_EQ(s.model->progressPercent(), 100);
    ASSERT_EQ(s.notices.size(), 1);
    EXPECT_EQ(s.notices[0].kind, SystemScreenModel::Notice::Kind::Success);
    EXPECT_EQ(s.notices[0].text,
              QStringLiteral("Firmware update successful! The device will restart automatically"));
    EXPECT_EQ(s.notices[0].durationMs, 5000);
    EXPECT_EQ(s.mouse->updateInterface()->image(), s.image);
    EXPECT_EQ(s.mouse->state().firmwareVersion, QStringLiteral("100"));

    spin(SystemScreenModel::ProgressResetMs + 10);
    EXPECT_EQ(s.model->progress(), FirmwareProgress{});
    s.model->closeUpdateDialog();
    EXPECT_FALSE(s.model->updateDialogOpen());
}

TEST(SystemScreenModel, AFailedUpdateLeavesItsLastMessageAndTheFailureNotice) {
    const struct {
        const char *what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*fault)(sim::SimDevice::Faults &);
    } cases[] = {
        {"the first erase is refused", [](sim::SimDevice::Faults &f) { f.wrongEchoAt = 3; }},
        // 12293 bytes: 3 erases and 228 packets before the restart; packet 10 arrives damaged.
        {"the restart is refused", [](sim::SimDevice::Faults &f) { f.corruptRequest = 15; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SystemScreen s(QStringLiteral("095"));
        // Requests count from 1. Two come before the first erase, which is therefore request 3;
        // after 3 erases, packet 10 is request 2 + 3 + 10 = 15. The damaged packet only shows at
        // the end, when the restart is refused.
        c.fault(s.mouse->updateInterface()->faults());
        s.model->openUpdateDialog();
        EXPECT_FALSE(run(s.model->confirmUpdate()));
        // The progress message is expected in Chinese while the notice below is in the screen's
        // language.
        EXPECT_EQ(s.model->progress().message, QStringLiteral("固件升级失败，请重试"));
        EXPECT_EQ(s.model->progress().status, QStringLiteral("error"));
        ASSERT_EQ(s.notices.size(), 1);
        EXPECT_EQ(s.notices[0].kind, SystemScreenModel::Notice::Kind::Error);
        EXPECT_EQ(s.notices[0].text, QStringLiteral("Firmware update failed. Please try again"));
        EXPECT_TRUE(s.model->updateDialogOpen());
        EXPECT_EQ(s.mouse->state().firmwareVersion, QStringLiteral("095"));
    }
}

TEST(SystemScreenModel, TheUpdateDialogOpensOnlyWhenTheRowOffersAnUpdate) {
    SystemScreen s(QStringLiteral("105"));
    s.model->openUpdateDialog();
    EXPECT_FALSE(s.model->updateDialogOpen());
    // Confirming without an open dialog must fail before a single request reaches the update
    // interface.
    EXPECT_FALSE(run(s.model->confirmUpdate()));
    EXPECT_EQ(s.mouse->updateInterface()->requestCount(), 0);
}

TEST(SystemScreenModel, AScreenThatGoesMidUpdateLetsTheMouseGo) {
    SystemScreen s(QStringLiteral("095"));
    s.model->openUpdateDialog();
    bool done = false;
    auto confirm = [&]() -> QCoro::Task<void> {
        co_await s.model->confirmUpdate();
        done = true;
    };
    confirm();
    auto &boot = *s.mouse->updateInterface();
    // More than 20 requests means the start and the 3 erases are over and packets are being sent.
    ASSERT_TRUE(spinUntil([&] { return boot.requestCount() > 20; }));
    // Destroys the model while its update is suspended. The mouse belongs to the fixture, so boot
    // stays valid, and the awaiting coroutine must still be resumed and finish.
    s.model.reset();
    const int sent = boot.requestCount();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    // Long enough for a late request or a retry to be counted, if the update had gone on.
    spin(3000);
    EXPECT_EQ(boot.requestCount(), sent);
    EXPECT_FALSE(boot.opened());
}

} // namespace
