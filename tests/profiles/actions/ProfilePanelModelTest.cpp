/*
 * Drives the panel's model without widgets, against a virtual mouse that records the reports it
 * receives. A test acts through the model, or edits the store directly where the model would
 * refuse, then checks the model's rows, the store or the mouse's own state. Switching is a
 * coroutine: a test either runs the task to its end at once or holds it to look at the model
 * midway.
 */
#include "context/ContextFixture.h"

#include "profiles/ProfileFile.h"
#include "profiles/actions/ProfilePanelModel.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using json = nlohmann::ordered_json;

namespace {

// The panel's model over a connected virtual mouse with the onboard profile.
struct Panel : ContextFixture {
    // Member initializers run before the constructor body, so the mouse is already plugged in when
    // locateMouse() looks for it.
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    std::unique_ptr<ProfilePanelModel> model;

    Panel() {
        locateMouse();
        // EXPECT, since the ASSERT macros return from the function and so do not compile in a
        // constructor.
        EXPECT_TRUE(connect());
        model = std::make_unique<ProfilePanelModel>(context());
        model->show();
    }
    ProfileStore &store() { return context().profile(); }
    QStringList names() const {
        QStringList result;
        for (const auto &row : model->rows())
            result << row.name + (row.active ? QStringLiteral("*") : QString());
        return result;
    }
};

TEST(ProfilePanelModel, SwitchWritesTheProfileAsStoredAndIgnoresTheActiveRowAndClicksWhileBusy) {
    Panel p;
    ASSERT_TRUE(p.model->create(QStringLiteral("Work")));
    p.store().updateMouseConfig(1, json{{"dpi1_value", 1200}, {"dpi6_value", 12000}});
    MouseKeyList keys = profileMouseKeys(p.store().profiles()[1]);
    keys[3].type = 0x10; // Ctrl+A on the back button
    keys[3].code1 = 0x01;
    keys[3].code2 = 0x04;
    p.store().updateMouseKeys(1, keys);
    // Lets anything the edits set off run out before the recording is cleared, so it cannot be
    // mistaken for commands of the switch.
    spin(100);

    p.mouse->clearFrames();
    EXPECT_FALSE(run(p.model->switchTo(0))) << "the active row";
    EXPECT_TRUE(p.mouse->receivedReports().isEmpty());

    p.mouse->setLatencyMs(40);
    // A QCoro task starts running when it is called, not when it is awaited, so the model is busy
    // as soon as this returns. The latency set above keeps it waiting on the mouse long enough for
    // the checks that follow.
    QCoro::Task<bool> first = p.model->switchTo(1);
    EXPECT_TRUE(p.model->busy());
    // The new row is marked active while the writes are still under way, not after them.
    EXPECT_EQ(p.names(), (QStringList{QStringLiteral("Onboard Profile"), QStringLiteral("Work*")}));
    EXPECT_FALSE(run(p.model->switchTo(0))) << "a click while the switch runs";
    EXPECT_TRUE(run(std::move(first)));

    EXPECT_FALSE(p.model->busy());
    EXPECT_EQ(p.context().profileIndex(), 1);
    EXPECT_EQ(p.mouse->dpiValue(1), 1200);
    EXPECT_EQ(p.mouse->dpiValue(6), 12000);
    // Each button takes four bytes, so button 3 starts at 3 * 4 = 12. The bytes are the type 0x10,
    // code1 0x01 and code2 0x04 set above, then a 0x00 the test did not set.
    EXPECT_EQ(p.mouse->state().buttons.mid(12, 4), QByteArray::fromHex("10010400"));
    EXPECT_EQ(commandsReceived(*p.mouse), (QList<int>{0x09, 0x0F, 0x21}));
}

TEST(ProfilePanelModel, ASwitchWhoseMouseVanishesStillEndsAndKeepsTheNewProfileActive) {
    Panel p;
    ASSERT_TRUE(p.model->create(QStringLiteral("Work")));
    p.mouse->setLatencyMs(40);
    QCoro::Task<bool> pending = p.model->switchTo(1);
    p.backend.unplug(p.mouse.get());
    // The result is true although the mouse is gone: it does not tell whether the device took the
    // writes.
    EXPECT_TRUE(run(std::move(pending)));
    EXPECT_FALSE(p.model->busy());
    EXPECT_EQ(p.model->activeRow(), 1);
}

TEST(ProfilePanelModel, CreateCopiesTheCurrentProfileAndTheSixthDisablesCreateAndImport) {
    Panel p;
    ASSERT_TRUE(p.model->create(QStringLiteral("A")));
    ASSERT_TRUE(p.model->create(QStringLiteral("B")));
    // Makes B the current profile, so the 4000 stored in it next must turn up in the copy at index
    // 3.
    run(p.model->switchTo(2));
    p.store().updateMouseConfig(2, json{{"dpi2_value", 4000}});

    ASSERT_TRUE(p.model->create(QStringLiteral("Work")));
    const json copy = p.store().profiles()[3];
    EXPECT_EQ(copy["name"], "Work");
    EXPECT_EQ(copy["active"], false);
    EXPECT_EQ(copy["defaultConfig"]["dpi2_value"], 4000);
    EXPECT_EQ(p.model->activeRow(), 2);
    EXPECT_EQ(p.model->createNotice(QStringLiteral("Work")), ProfileNameNotice::NameTaken);
    EXPECT_FALSE(p.model->create(QStringLiteral("a/b")));

    // Four profiles so far: the onboard one, A, B and Work. E and F make six, the limit, and G is
    // refused.
    EXPECT_TRUE(p.model->canAdd());
    ASSERT_TRUE(p.model->create(QStringLiteral("E")));
    ASSERT_TRUE(p.model->create(QStringLiteral("F")));
    EXPECT_FALSE(p.model->canAdd());
    EXPECT_FALSE(p.model->create(QStringLiteral("G")));
    EXPECT_EQ(p.store().count(), 6);
}

TEST(ProfilePanelModel, RenameAndDeleteKeepTheOnboardProfileAndTheActiveOne) {
    Panel p;
    ASSERT_TRUE(p.model->create(QStringLiteral("A")));
    ASSERT_TRUE(p.model->create(QStringLiteral("B")));
    run(p.model->switchTo(2));

    EXPECT_FALSE(p.model->rename(0, QStringLiteral("Mine")));
    // A profile's own name is no clash, so confirming an unchanged name is allowed.
    EXPECT_EQ(p.model->renameNotice(1, QStringLiteral("A")), ProfileNameNotice::None);
    EXPECT_EQ(p.model->renameNotice(1, QStringLiteral("B")), ProfileNameNotice::NameTakenByOther);
    EXPECT_TRUE(p.model->rename(1, QStringLiteral("a/b")));
    EXPECT_TRUE(p.model->rename(1, QStringLiteral("   ")));

    EXPECT_EQ(p.model->remove(0), ProfilePanelModel::DeleteOutcome::NotAllowed);
    EXPECT_EQ(p.model->remove(2), ProfilePanelModel::DeleteOutcome::ActiveRefused);
    EXPECT_EQ(p.store().count(), 3);
    // Deleting a profile before the active one moves the active one down, and the index follows.
    EXPECT_EQ(p.model->remove(1), ProfilePanelModel::DeleteOutcome::Deleted);
    EXPECT_EQ(p.names(), (QStringList{QStringLiteral("Onboard Profile"), QStringLiteral("B*")}));
    EXPECT_EQ(p.context().profileIndex(), 1);
}

TEST(ProfilePanelModel, OldOnboardNamesShowAsTheOnboardProfileInTheCurrentLanguage) {
    Panel p;
    // Goes straight to the store because the model refuses to rename row 0; show() then makes the
    // model read the list again.
    p.store().renameProfile(0, QStringLiteral("Onboard-Konfiguration"));
    p.model->show();
    EXPECT_EQ(p.model->storedName(0), QStringLiteral("onboardConfig"));
    EXPECT_EQ(p.model->rows()[0].name, QStringLiteral("Onboard Profile"));

    p.store().renameProfile(0, QStringLiteral("板载配置"));
    // No show() this time: the row follows the language change without it.
    p.translator.applyLanguage(QStringLiteral("zh_CN"));
    EXPECT_EQ(p.model->storedName(0), QStringLiteral("onboardConfig"));
    EXPECT_EQ(p.model->rows()[0].name, QStringLiteral("板载配置"));
}

TEST(ProfilePanelModel, AnExportedFileComesBackAsAnInactiveCopyAndOtherModelsAreRefused) {
    Panel p;
    ASSERT_TRUE(p.model->create(QStringLiteral("Work")));
    const auto exported = p.model->exportFile(1);
    ASSERT_TRUE(exported);
    const QString path = p.folder.filePath(exported->suggestedFileName);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(exported->content);
    file.close();

    EXPECT_EQ(p.model->importFile(path), ProfileImportOutcome::Imported);
    EXPECT_EQ(p.model->storedName(2), QStringLiteral("Work(1)"));
    EXPECT_FALSE(p.model->rows()[2].active);

    const QString other = p.folder.filePath(QStringLiteral("other.json"));
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    // Only a trailing space is added to the model name, so the import must compare it exactly,
    // without trimming.
    otherFile.write(QByteArray(exported->content).replace("\"T3ORB\"", "\"T3ORB \""));
    otherFile.close();
    EXPECT_EQ(p.model->importFile(other), ProfileImportOutcome::OtherDeviceModel);
    EXPECT_EQ(p.model->importFile(p.folder.filePath(QStringLiteral("missing.json"))),
              ProfileImportOutcome::ReadFailed);
    EXPECT_EQ(p.store().count(), 3);
}

} // namespace
