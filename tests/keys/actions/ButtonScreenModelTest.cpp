/*
 * Drives ButtonScreenModel over a virtual mouse and follows a change to the places it must reach:
 * the context's key list, the stored profile and the four bytes the mouse holds for a button.
 * Bytes reach the mouse some time after the call that sends them. Tests therefore poll with
 * mouseHolds or spinUntil for a change they expect, and let a fixed time pass with spin before
 * checking that nothing changed. The last test calls assignButton directly, without a connected
 * mouse.
 */
#include "context/ContextFixture.h"

#include "keys/actions/AssignButton.h"
#include "keys/actions/ButtonScreenModel.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Model = ButtonScreenModel;
using Notice = ButtonScreenModel::Notice;
using keys::FunctionTab;

namespace {

// A connected virtual mouse with the button screen's model over it; the notices it gives are
// collected.
struct ButtonsFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse;
    // Held by pointer because it is built only after the connection stands, and so that a test can
    // destroy it while the rest of the fixture lives on.
    std::unique_ptr<Model> model;
    QList<Notice> notices;

    // The order of the steps matters: the mouse is plugged in and located before connect(), and
    // the model is built over the connected context. The system is passed in, so expected labels
    // do not depend on the machine that runs the tests.
    explicit ButtonsFixture(keys::OperatingSystem os = keys::OperatingSystem::Windows) {
        mouse = plugMouse();
        locateMouse();
        EXPECT_TRUE(connect());
        model = std::make_unique<Model>(context(), time.clock, os);
        QObject::connect(model.get(), &Model::notice,
                         [this](const Notice &notice) { notices.append(notice); });
    }

    // The four bytes the mouse holds for a button.
    QList<int> onMouse(int index) const {
        // The record of a button starts at 4 * index, so button 4 occupies bytes 16 to 19. The
        // cast to quint8 keeps a byte such as 0xCD at 205 where char is signed.
        const QByteArray &table = mouse->state().buttons;
        QList<int> bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(quint8(table[4 * index + i]));
        return bytes;
    }
    // Gives false when the expected bytes have not arrived by the time spinUntil gives up, so a
    // test can use it directly in an EXPECT_TRUE.
    bool mouseHolds(int index, QList<int> bytes) {
        return spinUntil([&] { return onMouse(index) == bytes; });
    }
    MouseKey inProfile(int index) {
        // Goes through the JSON of the current profile instead of the context's list, so it shows
        // whether a change was recorded there as well.
        const nlohmann::ordered_json profiles = context().profile().profiles();
        return MouseKey::fromJson(profiles[context().profileIndex()]["mouseKeys"][index]);
    }
    QString lastNotice() const { return notices.isEmpty() ? QString() : notices.last().text; }

    // The position of the first entry of a tab whose name is `name`.
    Model::EntryPosition entryNamed(FunctionTab tab, const QString &name) {
        // Looks through the tab's full groups, not the shown ones, and compares the untranslated
        // names, so neither a search nor the language affects the position found.
        const keys::FunctionGroupList &groups = model->groups(tab);
        for (qsizetype g = 0; g < groups.size(); ++g) {
            for (qsizetype e = 0; e < groups[g].keycodes.size(); ++e) {
                if (groups[g].keycodes[e].name == name)
                    return {g, e};
            }
        }
        // This marks the test as failed but does not stop it, so a position still has to be
        // returned.
        ADD_FAILURE() << "no entry " << name.toStdString();
        return {};
    }
};

// The bytes are the type followed by the three codes. The defaults of the first five buttons all
// have type 0x20 and one bit in the first code, 1 << index, which is 0x10 for button 4.
const QList<int> ForwardDefault{0x20, 0x10, 0, 0};

TEST(ButtonScreenModel, AllAtDefaultTheLeftButtonHasNoMenuAndTheOthersOfferOnlyDisable) {
    ButtonsFixture f;
    EXPECT_EQ(f.model->hotspots().size(), 5);
    EXPECT_TRUE(f.model->allAtDefault());
    EXPECT_TRUE(f.model->menuActions(0).isEmpty());
    for (int index = 1; index < 5; ++index)
        EXPECT_EQ(f.model->menuActions(index), QList{Model::MenuAction::Disable}) << index;
    // With no action to offer there is no menu, so hovering over the left button leaves the shown
    // menu at -1.
    f.model->hover(0);
    EXPECT_EQ(f.model->menuShown(), -1);
    f.model->hover(2);
    EXPECT_EQ(f.model->menuShown(), 2);

    // Changed buttons offer their default back; the left one then has a menu of that alone.
    MouseKeyList keys = f.context().mouseKeys();
    // The defaults here are 0x01 and 0x04, so both buttons now differ from them. setMouseKeys
    // changes the context's list without writing to the mouse.
    keys[0].code1 = 0x02;
    keys[2].code1 = 0x08;
    f.context().setMouseKeys(keys);
    EXPECT_EQ(f.model->menuActions(0), QList{Model::MenuAction::RestoreDefault});
    EXPECT_EQ(f.model->menuActions(2),
              (QList{Model::MenuAction::RestoreDefault, Model::MenuAction::Disable}));
}

TEST(ButtonScreenModel, AChangeToAButtonWithoutAHotspotMakesRestoreAllAvailable) {
    // The DPI button and both wheel directions have no hotspot; the label does not count.
    for (int index : {5, 6, 7}) {
        SCOPED_TRACE(index);
        // Each button gets a fixture of its own, so a change left over from the previous one
        // cannot be what makes allAtDefault() false.
        ButtonsFixture f;
        MouseKeyList keys = f.context().mouseKeys();
        keys[index].keyName = QStringLiteral("renamed");
        f.context().setMouseKeys(keys);
        EXPECT_TRUE(f.model->allAtDefault());
        keys[index].code2 = 0x42;
        f.context().setMouseKeys(keys);
        EXPECT_FALSE(f.model->allAtDefault());

        f.model->select(3);
        f.model->restoreAll();
        // The selection is dropped at once, whereas the defaults may take effect later; hence the
        // wait on the next line.
        EXPECT_EQ(f.model->selected(), -1);
        EXPECT_TRUE(spinUntil([&] { return f.model->allAtDefault(); }));
    }
}

TEST(ButtonScreenModel, AClickAssignsOnlyToASelectedButtonOtherThanTheLeftOne) {
    ButtonsFixture f;
    const Model::EntryPosition playPause = f.entryNamed(FunctionTab::SystemKeys, "playPause");
    const QByteArray before = f.mouse->state().buttons;

    f.model->clickEntry(FunctionTab::SystemKeys, playPause);
    EXPECT_EQ(f.lastNotice(), f.context().t("keyTip"));
    f.model->select(0);
    f.model->clickEntry(FunctionTab::SystemKeys, playPause);
    EXPECT_EQ(f.lastNotice(), "The left button cannot be modified");
    // There is no event to wait for when nothing should happen. Without this pause the comparison
    // could pass merely because an unwanted write had not arrived yet.
    spin(1000);
    EXPECT_EQ(f.mouse->state().buttons, before);
    EXPECT_FALSE(f.model->highlighted(FunctionTab::SystemKeys));
    EXPECT_EQ(f.context().mouseKeys()[0].keyName, "leftButton");

    f.model->select(4);
    f.model->clickEntry(FunctionTab::SystemKeys, playPause);
    EXPECT_EQ(f.lastNotice(), "Configured：Play/Pause");
    EXPECT_EQ(f.model->highlighted(FunctionTab::SystemKeys), playPause);
    // The system keys tab stores the name in the language of the moment.
    EXPECT_EQ(f.context().mouseKeys()[4], (MouseKey{4, 4, "Play/Pause", "", 0x30, 0xCD, 0, 0}));
    EXPECT_EQ(f.inProfile(4), f.context().mouseKeys()[4]);
    EXPECT_TRUE(f.mouseHolds(4, {0x30, 0xCD, 0, 0}));
    EXPECT_EQ(f.model->buttonLabel(4), "Play/Pause");
    // The name belongs to the button itself and stays "Forward", while the label shows what is
    // assigned to it.
    EXPECT_EQ(f.model->buttonName(4), "Forward");

    // Keyboard keys and commands keep the untranslated name, so the label follows the language.
    f.model->clickEntry(FunctionTab::Commands, f.entryNamed(FunctionTab::Commands, "copy"));
    EXPECT_EQ(f.context().mouseKeys()[4].keyName, "copy");
    // Type 0x10 is a key combination: 0x01 is the left Ctrl bit of the modifier mask and 0x06 the
    // usage of C, two after A at 0x04.
    EXPECT_TRUE(f.mouseHolds(4, {0x10, 0x01, 0x06, 0}));
    f.translator.applyLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(f.model->buttonLabel(4), f.context().t("copy"));
    EXPECT_NE(f.model->buttonLabel(4), "Copy");
}

TEST(ButtonScreenModel, ADropAssignsThatButtonAndLeavesTheSelectionAlone) {
    ButtonsFixture f;
    f.model->select(1);
    const QByteArray copy =
        f.model->dragPayload(FunctionTab::Commands, f.entryNamed(FunctionTab::Commands, "copy"));
    // The payload is compared byte for byte, so the order of its members counts too. Its numbers
    // are decimal: type 16 is the 0x10 that the mouse holds after the drop.
    EXPECT_EQ(copy, R"({"type":16,"keyName":"copy","code1":1,"code2":6,"code3":0})");

    f.model->drop(4, copy);
    EXPECT_EQ(f.model->selected(), 1);
    EXPECT_EQ(f.lastNotice(), "Configured：Copy");
    EXPECT_TRUE(f.mouseHolds(4, {0x10, 0x01, 0x06, 0}));
    // The selected button still has its default, which shows that the drop went by its own index
    // and not by the selection.
    EXPECT_EQ(f.onMouse(1), (QList<int>{0x20, 0x02, 0, 0}));

    // A macro is announced by its own name; the left button takes nothing; junk is ignored.
    f.model->drop(3, R"({"type":112,"keyName":"copy","code1":0,"code2":0,"code3":1})");
    // Type 112 is 0x70. "copy" is also the name of a command that would be announced as "Copy", so
    // the lower-case text shows that a macro's name is not translated.
    EXPECT_EQ(f.lastNotice(), "Configured：copy");
    EXPECT_TRUE(f.mouseHolds(3, {0x70, 0, 0, 1}));
    f.model->drop(0, copy);
    EXPECT_EQ(f.lastNotice(), "The left button cannot be modified");
    f.model->drop(2, "not json");
    spin(1000);
    EXPECT_EQ(f.onMouse(0), (QList<int>{0x20, 0x01, 0, 0}));
    EXPECT_EQ(f.onMouse(2), (QList<int>{0x20, 0x04, 0, 0}));
}

TEST(ButtonScreenModel, DisablingAndRestoringAButton) {
    ButtonsFixture f;
    f.model->hover(3);
    f.model->chooseMenuAction(3, Model::MenuAction::Disable);
    // Disabling selects the button and closes its menu, whereas restoring the default further down
    // clears the selection.
    EXPECT_EQ(f.model->selected(), 3);
    EXPECT_EQ(f.model->menuShown(), -1);
    EXPECT_EQ(f.context().mouseKeys()[3].keyName, "forbidden");
    EXPECT_EQ(f.model->buttonLabel(3), "Disable");
    EXPECT_EQ(f.notices.last(),
              (Notice{Notice::Kind::Success, "Configured：Disable", 2000, "Tip"}));
    // A disabled button keeps type 0x20 but has no bit set in its codes.
    EXPECT_TRUE(f.mouseHolds(3, {0x20, 0, 0, 0}));
    EXPECT_FALSE(f.model->allAtDefault());

    f.model->chooseMenuAction(3, Model::MenuAction::RestoreDefault);
    EXPECT_EQ(f.model->selected(), -1);
    EXPECT_TRUE(f.mouseHolds(3, {0x20, 0x08, 0, 0}));
    EXPECT_EQ(f.model->buttonLabel(3), "Back");
    // An action the menu does not offer does nothing: the left button cannot be disabled.
    f.model->chooseMenuAction(0, Model::MenuAction::Disable);
    spin(1000);
    EXPECT_EQ(f.onMouse(0), (QList<int>{0x20, 0x01, 0, 0}));
}

TEST(ButtonScreenModel, TheCombinationEditorReadsTheSelectedButtonAndSavesWhatItShows) {
    ButtonsFixture f;
    MouseKeyList keys = f.context().mouseKeys();
    // The mask 0x11 holds both Ctrl keys. The editor does not tell sides apart, so it shows one
    // Ctrl, and saving writes 0x01, the left key, even though nothing was edited.
    keys[2] = MouseKey{2, 2, "CTRL+A", "", 0x10, 0x11, 0x04, 0};
    f.context().setMouseKeys(keys);
    EXPECT_FALSE(f.model->combinationEnabled());
    EXPECT_EQ(f.model->combination(), Model::Combination{});

    f.model->select(2);
    EXPECT_EQ(f.model->combination(), (Model::Combination{true, false, false, false, "A"}));
    EXPECT_EQ(f.model->combinationPreview(), "Ctrl+A");
    f.model->saveCombination();
    EXPECT_FALSE(f.model->canSaveCombination()); // while the write is on its way
    EXPECT_TRUE(f.mouseHolds(2, {0x10, 0x01, 0x04, 0}));
    // The notice is waited for separately, because the mouse may hold the new bytes before the
    // model has reported success.
    ASSERT_TRUE(spinUntil([&] { return !f.notices.isEmpty(); }));
    EXPECT_EQ(f.notices.last(),
              (Notice{Notice::Kind::Success, "Key combination saved successfully", 2000, "Tip"}));
    EXPECT_EQ(f.context().mouseKeys()[2].keyName, "Ctrl+A");
    EXPECT_TRUE(f.model->canSaveCombination());

    // Modifier keys alone change nothing; the keypad comma is ",".
    EXPECT_FALSE(f.model->captureKey("ShiftLeft"));
    EXPECT_FALSE(f.model->captureKey("MetaRight"));
    EXPECT_EQ(f.model->combination().key, "A");
    EXPECT_TRUE(f.model->captureKey("NumpadComma"));
    EXPECT_EQ(f.model->combination().key, ",");
    EXPECT_TRUE(f.model->captureKey("KeyZ"));

    // The preview puts Win first whatever the order of the toggles.
    f.model->toggleModifier(Model::Modifier::Win);
    f.model->toggleModifier(Model::Modifier::Alt);
    f.model->toggleModifier(Model::Modifier::Shift);
    // Ctrl was never toggled here: it is still on from the combination read when the button was
    // selected, and Z comes from the last captured key.
    EXPECT_EQ(f.model->combinationPreview(), "Win+Ctrl+Shift+Alt+Z");
    f.model->clearCombination();
    EXPECT_EQ(f.model->combinationPreview(), "Z");

    // Another button without a combination: everything off, "Z".
    f.model->toggleModifier(Model::Modifier::Ctrl);
    // Button 4 holds its default of type 0x20, which is no key combination, so the Ctrl toggled
    // just before must not carry over to it.
    f.model->select(4);
    EXPECT_EQ(f.model->combination(), Model::Combination{});
    // The left button: the editor works but cannot save.
    f.model->select(0);
    EXPECT_TRUE(f.model->combinationEnabled());
    EXPECT_FALSE(f.model->canSaveCombination());
}

TEST(ButtonScreenModel, AKeyWithoutANameIsNotSaved) {
    ButtonsFixture f;
    MouseKeyList keys = f.context().mouseKeys();
    // 0x68 is the usage of F13, which has no key name in the tables, so the editor has nothing to
    // show for it.
    keys[2] = MouseKey{2, 2, "CTRL+0x68", "", 0x10, 0x01, 0x68, 0};
    f.context().setMouseKeys(keys);
    f.model->select(2);
    EXPECT_EQ(f.model->combination().key, "");
    f.model->saveCombination();
    spin(1000);
    // The mouse still holds the button's default: setMouseKeys above changed only the list, and
    // the save sent nothing.
    EXPECT_EQ(f.onMouse(2), (QList<int>{0x20, 0x04, 0, 0}));
    EXPECT_TRUE(f.notices.isEmpty());
}

TEST(ButtonScreenModel, MacLabelsTheModifiersByTheirMacNames) {
    ButtonsFixture f(keys::OperatingSystem::Mac);
    f.model->select(2);
    // The toggles come in a different order from the preview, which shows that the preview follows
    // an order of its own.
    for (const Model::Modifier m : {Model::Modifier::Ctrl, Model::Modifier::Alt,
                                    Model::Modifier::Win, Model::Modifier::Shift})
        f.model->toggleModifier(m);
    EXPECT_EQ(f.model->combinationPreview(), "Command+Control+Shift+Option+Z");
    f.model->saveCombination();
    // The Mac names are labels only. The mask is 0x01 + 0x02 + 0x04 + 0x08 = 0x0F, all on the left
    // side, and Z is 0x04 + 25 = 0x1D.
    EXPECT_TRUE(f.mouseHolds(2, {0x10, 0x0F, 0x1D, 0}));
}

TEST(ButtonScreenModel, TheSearchAppliesOnceTheTypingHasRested) {
    ButtonsFixture f;
    int groups = 0;
    QObject::connect(f.model.get(), &Model::groupsChanged, [&] { ++groups; });
    const qsizetype all = f.model->shownGroups(FunctionTab::KeyboardKeys).size();
    f.model->typeSearch(QStringLiteral(" Ent"));
    spin(150);
    f.model->typeSearch(QStringLiteral(" ENTER "));
    spin(150);
    // By now 300 ms have passed since the first text but only 150 since the second, so an empty
    // keyword shows that typing restarts the delay. The next step brings it to 210 ms, so the
    // delay has to lie between 150 and 210.
    EXPECT_EQ(f.model->keyword(), "");
    EXPECT_EQ(groups, 0);
    spin(60);
    EXPECT_EQ(f.model->keyword(), "enter");
    // One signal for two texts: the first was replaced before it was ever applied.
    EXPECT_EQ(groups, 1);
    // "Enter" and "Num Enter".
    const QList<keys::FilteredGroup> &shown = f.model->shownGroups(FunctionTab::KeyboardKeys);
    EXPECT_EQ(shown.size(), 2);

    f.model->typeSearch(QString());
    spin(Model::SearchDelayMs);
    EXPECT_EQ(f.model->shownGroups(FunctionTab::KeyboardKeys).size(), all);

    // A change still waiting when the screen goes is dropped with it.
    f.model->typeSearch(QStringLiteral("x"));
    f.model.reset();
    // Waiting twice the delay gives a timer that had outlived the model the time to fire, so the
    // test would notice it.
    spin(Model::SearchDelayMs * 2);
}

TEST(ButtonScreenModel, UndoGivesTheLastChangedButtonItsFormerAssignmentOnce) {
    ButtonsFixture f;
    f.model->select(4);
    EXPECT_FALSE(f.model->canUndo());
    f.model->clickEntry(FunctionTab::Commands, f.entryNamed(FunctionTab::Commands, "paste"));
    // Waiting for the bytes lets the first write finish before undo starts the next. The last code
    // is V, 0x04 + 21 = 0x19.
    EXPECT_TRUE(f.mouseHolds(4, {0x10, 0x01, 0x19, 0}));
    ASSERT_TRUE(f.model->canUndo());
    f.model->undo();
    // The whole former assignment returns, name included, and not just the bytes sent to the
    // mouse.
    EXPECT_EQ(f.context().mouseKeys()[4], (MouseKey{4, 4, "forward", "", 0x20, 0x10, 0, 0}));
    EXPECT_TRUE(f.mouseHolds(4, ForwardDefault));
    EXPECT_EQ(f.inProfile(4).code1, 0x10);
    EXPECT_FALSE(f.model->canUndo());

    // A change made elsewhere since then is not undone.
    f.model->clickEntry(FunctionTab::Commands, f.entryNamed(FunctionTab::Commands, "paste"));
    MouseKeyList keys = f.context().mouseKeys();
    // The button no longer holds what the model last assigned to it, 0x19, so an undo here would
    // overwrite somebody else's change.
    keys[4].code2 = 0x1B;
    f.context().setMouseKeys(keys);
    EXPECT_FALSE(f.model->canUndo());
}

TEST(AssignButton, WithoutAMouseTheListAndProfileChangeAndNothingIsSent) {
    ContextFixture f;
    const QString deviceId = QStringLiteral("20251124094022");
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(deviceId);
    ASSERT_TRUE(defaults);
    DeviceContext &context = f.context();
    // With no connection to fill them, the profile and the key list are set up by hand from the
    // device's defaults, before the assignment that changes both.
    context.profile().initProfiles(deviceId);
    context.setMouseKeys(defaults->keys);
    ASSERT_FALSE(context.connectedMouse());

    // The result is true although nothing was sent: without a mouse, changing the list and the
    // profile counts as success.
    EXPECT_TRUE(run(assignButton(context, 3, Assignment{"copy", 0x10, 0x01, 0x06, 0})));
    const MouseKey copy{3, 3, "copy", "", 0x10, 0x01, 0x06, 0};
    EXPECT_EQ(context.mouseKeys()[3], copy);
    const nlohmann::ordered_json profiles = context.profile().profiles();
    EXPECT_EQ(MouseKey::fromJson(profiles[context.profileIndex()]["mouseKeys"][3]), copy);
    // A button the list does not have changes nothing.
    EXPECT_FALSE(run(assignButton(context, 8, Assignment{"copy", 0x10, 0x01, 0x06, 0})));
    // The refused index must not have made the list longer either.
    EXPECT_EQ(context.mouseKeys().size(), defaults->keys.size());
}

} // namespace
