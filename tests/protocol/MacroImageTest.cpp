/*
 * Checks how macros become the memory image that is sent to the mouse. encodeEvents turns a list
 * of actions into 4-byte events; buildImage puts a table of start addresses and one shared empty
 * event in front of the events of all macros; blocks and blockAddress then cut the image up for
 * transfer. The helpers build actions from a few arguments, and a small stand-alone usage function
 * replaces the real key table, so the expected bytes depend on the encoder alone.
 */
#include "protocol/MacroImage.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::macroimage;

namespace {

// 0xE1 and 0xE7 lie in the HID modifier range 0xE0 to 0xE7, which the encoder turns into a bit
// mask instead of a plain usage. The result 0 stands for an unknown code.
int fakeUsage(const QString &code) {
    if (code == u"KeyA")
        return 0x04;
    if (code == u"ShiftLeft")
        return 0xE1;
    if (code == u"MetaRight")
        return 0xE7;
    return 0;
}

// MacroAction is filled by position, so the order of these values must follow its fields. A
// missing delay stays distinct from a delay of 0 and lets the encoder choose its default.
MacroAction key(const char *code, const char *action, std::optional<qint64> delay = {}) {
    return {QStringLiteral("k"),         MacroAction::Key,
            QString::fromLatin1(code),   std::nullopt,
            QString::fromLatin1(action), delay};
}
MacroAction pause(std::optional<qint64> delay) {
    return {QStringLiteral("p"), MacroAction::Pause, QVariant(), std::nullopt, QString(), delay};
}
MacroAction button(QVariant code, const char *action) {
    return {QStringLiteral("b"), MacroAction::MouseButton,    code,
            std::nullopt,        QString::fromLatin1(action), std::nullopt};
}
MacroAction move(const char *text, std::optional<qint64> delay) {
    return {QStringLiteral("m"), MacroAction::Move,      QString::fromLatin1(text),
            std::nullopt,        QStringLiteral("move"), delay};
}
Macro macro(QList<MacroAction> actions) {
    return Macro{QStringLiteral("m"), 0, actions, {}, {}, {}};
}

QByteArray events(QList<MacroAction> actions) {
    return encodeEvents(macro(actions), &fakeUsage);
}

} // namespace

// An event is a delay in two bytes, low byte first, then a byte with the kind in its low bits,
// 0x40 for down and 0x80 for the last event, then the value. In "32004204" the delay is 0x0032 =
// 50, 0x42 is a key going down and 0x04 its usage. Moves use the top two delay bits as signs of x
// and y, which limits their delay to 0x3FFF = 16383, and hold x and y in one nibble each, up to
// 15.
TEST(MacroImage, EncodesEachKindOfAction) {
    const struct {
        const char *what;
        QList<MacroAction> actions;
        const char *hex;
    } cases[] = {
        {"press, pause, release: the pause joins the press",
         {key("KeyA", "keydown"), pause(50), key("KeyA", "keyup")},
         "32004204"
         "02008204"},
        {"two long pauses stay apart",
         {key("KeyA", "keydown"), pause(10000), pause(10000)},
         "10274204"
         "10278200"},
        {"a pause after a move is its own event",
         {move("{x:1,y:1}", 10), pause(20)},
         "0a004611"
         "14008200"},
        {"a pause of 0 or none lasts 10 ms", {pause(0), pause(std::nullopt)}, "14008200"},
        {"left shift is modifier bit 1", {key("ShiftLeft", "keydown")}, "0200c102"},
        {"right GUI is modifier bit 7", {key("MetaRight", "keyup")}, "02008180"},
        {"an unknown code is usage 0", {key("Unknown", "keydown")}, "0200c200"},
        {"a move left and down, clamped", {move("{x:-20,y:3}", 300)}, "2c41c6f3"},
        {"a move up without the brace", {move("x:2, y:-1", std::nullopt)}, "0a80c621"},
        {"unreadable move text is no move", {move("nonsense", 5)}, "0500c600"},
        {"mouse buttons as text or number",
         {button("1", "mousedown"), button(2, "mouseup"), button("3", "mousedown"),
          button(4, "mouseup"), button("9", "mousedown")},
         "02004304"
         "02000302"
         "02004308"
         "02000310"
         "0200c301"},
        {"other kinds play nothing", {MacroAction{QStringLiteral("x"), 5, {}, {}, {}, 100}}, ""},
        {"delays past their field are held at its largest value",
         {key("KeyA", "keydown", 70000), move("{x:1,y:0}", 20000), pause(70000)},
         "ffff4204"
         "ff3f4610"
         "ffff8200"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(events(c.actions).toHex(), QByteArray(c.hex)) << c.what;
}

TEST(MacroImage, MouseButtonCodesAreReadExactly) {
    // A code counts if it is a single plain digit from 0 to 4 or a number equal to one of these.
    // The masks do not follow the codes in order: 1 gives 0x04 and 2 gives 0x02. A boolean is not
    // taken as 1.
    const struct {
        QVariant code;
        quint8 mask;
    } cases[] = {
        {QStringLiteral("0"), 0x01},
        {QStringLiteral("1"), 0x04},
        {QStringLiteral("2"), 0x02},
        {QStringLiteral("3"), 0x08},
        {QStringLiteral("4"), 0x10},
        {0, 0x01},
        {1, 0x04},
        {qlonglong(2), 0x02},
        {qulonglong(3), 0x08},
        {4.0, 0x10},
        // Anything else is the left button, however close to a number it comes.
        {QStringLiteral("04"), 0x01},
        {QStringLiteral("+4"), 0x01},
        {QStringLiteral(" 4"), 0x01},
        {QStringLiteral("4 "), 0x01},
        {QStringLiteral("4.0"), 0x01},
        {QStringLiteral("0x4"), 0x01},
        {QStringLiteral("+1"), 0x01},
        {QStringLiteral("03"), 0x01},
        {QString(QChar(0x0664)), 0x01}, // an Arabic-Indic four
        {QString(), 0x01},
        {QVariant(), 0x01},
        {4.5, 0x01},
        {-4, 0x01},
        {5, 0x01},
        {true, 0x01},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = events({button(c.code, "mouseup")});
        // Byte 3 is read below, so the test has to stop if the action did not give exactly one
        // event.
        ASSERT_EQ(bytes.size(), 4);
        EXPECT_EQ(quint8(bytes[3]), c.mask)
            << c.code.toString().toStdString() << " of type " << c.code.typeId();
    }
}

TEST(MacroImage, StartTablePointsAtEachMacroAndEmptyMacrosAtTheEmptyEvent) {
    const Macro first = macro({key("KeyA", "keydown"), key("KeyA", "keyup")});
    const Macro empty = macro({});
    const Macro third = macro({key("KeyA", "keydown")});

    const QByteArray image = buildImage({first, empty, third}, &fakeUsage);

    // The table takes 64 bytes and the shared empty event 4, so events start at 68. The first
    // macro has two events, which puts the third macro at 68 + 8 = 76, while the empty one points
    // back to 64.
    ASSERT_EQ(image.size(), 68 + 3 * 4);
    EXPECT_EQ(image.left(6).toHex(), QByteArray("440040004c00")); // 68, 64, 76
    EXPECT_EQ(image.mid(6, 58), QByteArray(58, 0));
    // The empty event carries just the 0x80 end mark: no delay, no kind and no value.
    EXPECT_EQ(image.mid(64, 4).toHex(), QByteArray("00008000"));
}

TEST(MacroImage, AnEmptyListIsTwoBlocksAndImagesSplitInto56ByteBlocks) {
    // Even without macros the image has its table and empty event, 68 bytes, which split into 56 +
    // 12.
    const QList<QByteArray> emptyBlocks = blocks(buildImage({}, &fakeUsage));
    ASSERT_EQ(emptyBlocks.size(), 2);
    EXPECT_EQ(emptyBlocks[0].size(), 56);
    EXPECT_EQ(emptyBlocks[1].size(), 12);

    const QList<QByteArray> parts = blocks(QByteArray(120, 'x'));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[2].size(), 8);
    // The second argument counts 56-byte blocks and the first counts steps of 2048 bytes: 2 × 56 =
    // 112, and one step alone is 2048.
    EXPECT_EQ(blockAddress(0, 2), 112);
    EXPECT_EQ(blockAddress(1, 0), 2048);
}

TEST(MacroImage, RefusesWhatDoesNotFitTheMacroMemory) {
    // This is the largest list that fits: 68 + 495 × 4 = 2048 bytes. One more event makes 2052.
    QList<MacroAction> presses(495, key("KeyA", "keydown"));
    EXPECT_EQ(buildImage({macro(presses)}, &fakeUsage).size(), 2048);

    presses.append(key("KeyA", "keyup"));
    // A plain EXPECT_THROW could not look at the numbers the exception carries, so it is caught by
    // hand.
    try {
        buildImage({macro(presses)}, &fakeUsage);
        FAIL() << "a 496-event image was accepted";
    } catch (const ImageTooLarge &e) {
        EXPECT_EQ(e.imageSize, 2052);
        EXPECT_EQ(e.eventCount, 496);
    }
    // The 64-byte table has room for 32 two-byte starts. A list of 33 macros is refused although
    // empty macros add no events.
    EXPECT_THROW(buildImage(MacroList(33, macro({})), &fakeUsage), ImageTooLarge);
}
