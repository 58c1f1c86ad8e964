/*
 * Drives the rapid-fire tab with simulated typing and clicks, then checks the fields, the model,
 * the virtual mouse and the store. The fixture writes the remembered interval before it builds the
 * tab, and connects the mouse before that too, so a test starts from a tab over a ready device.
 * Saving is followed from the selected key to the macro events, the key's entry in the mouse and
 * the interval kept for next time.
 */
#include "context/ContextFixture.h"

#include "macros/MacroStore.h"
#include "macros/actions/RapidFireModel.h"
#include "macros/ui/RapidFireTab.h"
#include "widgets/Toast.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Event = sim::VirtualMouse::MacroEvent;

namespace {

// The rapid-fire tab in a window of its own over a connected virtual mouse; the remembered
// interval is `storedInterval` when given.
struct RapidFireFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt parent, so it is not deleted here and is gone once the window
    // goes.
    ui::RapidFireTab *tab = nullptr;

    explicit RapidFireFixture(const QString &storedInterval = {}) {
        if (!storedInterval.isEmpty())
            store.setValue(QStringLiteral("fireKey_delayTime"), storedInterval);
        locateMouse();
        EXPECT_TRUE(connect());
        mouse->clearFrames();
        window = std::make_unique<QWidget>();
        window->resize(360, 600);
        tab = new ui::RapidFireTab(context(), window.get());
        tab->setGeometry(10, 10, 320, 560);
        window->show();
        // Keyboard focus goes to a field only in the active window, which type() relies on.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(spinUntil([&] { return window->windowHandle()->isExposed(); }));
    }

    // Replaces the field's text as a user would: select all, then type over it, or delete it.
    void type(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    QStringList notices() {
        QStringList texts;
        for (ui::Toast *toast : ui::Toast::shownIn(window.get()))
            texts << toast->text();
        return texts;
    }
};

} // namespace

TEST(RapidFireTab, FieldsClampWhatIsTypedAndAreNeverEmpty) {
    RapidFireFixture f;
    EXPECT_EQ(f.tab->intervalField()->text(), QStringLiteral("10"));
    EXPECT_EQ(f.tab->countField()->text(), QStringLiteral("1"));

    // The digits arrive one by one: 2000 is still within the limit, and the last zero makes 20000,
    // which ends as 16000.
    f.type(f.tab->intervalField(), QStringLiteral("20000"));
    EXPECT_EQ(f.tab->intervalField()->text(), QStringLiteral("16000"));
    f.type(f.tab->countField(), QStringLiteral("150"));
    EXPECT_EQ(f.tab->countField()->text(), QStringLiteral("100"));
    // Emptying the field gives 1, the low end, and not the 10 it started with; the model follows.
    f.type(f.tab->intervalField(), {});
    EXPECT_EQ(f.tab->intervalField()->text(), QStringLiteral("1"));
    EXPECT_EQ(f.tab->model().interval(), 1);
}

TEST(RapidFireTab, ARememberedIntervalOutOfRangeLeavesTheFirstValue) {
    // A stored value is not clamped as typed text is: 200000 gives the starting 10, not 16000.
    RapidFireFixture f(QStringLiteral("200000"));
    EXPECT_EQ(f.tab->intervalField()->text(), QStringLiteral("10"));
    RapidFireFixture g(QStringLiteral("250"));
    EXPECT_EQ(g.tab->intervalField()->text(), QStringLiteral("250"));
}

TEST(RapidFireTab, SaveWaitsForAButtonOtherThanTheLeftAndWritesTheClicks) {
    RapidFireFixture f;
    EXPECT_FALSE(f.tab->saveButton()->isEnabled());
    f.context().setSelKeyIndex(0);
    EXPECT_FALSE(f.tab->saveButton()->isEnabled());
    f.context().setSelKeyIndex(2);
    ASSERT_TRUE(f.tab->saveButton()->isEnabled());

    f.type(f.tab->intervalField(), QStringLiteral("25"));
    f.type(f.tab->countField(), QStringLiteral("0"));
    QTest::mouseClick(f.tab->saveButton(), Qt::LeftButton);
    // The toast is awaited before the mouse and the store are read, since the checks below look at
    // what the save leaves behind.
    EXPECT_TRUE(spinUntil([&] { return !f.notices().isEmpty(); }));
    EXPECT_EQ(f.notices(), QStringList{QStringLiteral("Rapid-fire key configured successfully")});
    EXPECT_EQ(f.mouse->macroEvents(0),
              (QList<Event>{{3, true, false, 0x01, 2}, {3, false, true, 0x01, 25}}));
    // Each key has four bytes, so the entry of key 2 starts at 2 * 4 = 8.
    EXPECT_EQ(f.mouse->state().buttons.mid(8, 4), QByteArray::fromHex("70000002"));
    EXPECT_EQ(f.store.value(QStringLiteral("fireKey_delayTime")), QStringLiteral("25"));
}
