/*
 * Drives the macro recorder with key and mouse events and reads back the actions it collected. Two
 * clocks are involved: a hand-moved one that measures the gaps between events, and simulated frame
 * time that decides when the list is handed out. The usual path is start, some events with the
 * clock moved in between, stop, then a comparison of the actions as short texts. Events before
 * start are refused, and starting again with the existing actions continues the recording.
 */
#include "macros/MacroRecorder.h"

#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/SimulatedTime.h"

#include <gtest/gtest.h>

using namespace t3orb;

namespace {

// A monotonic clock the test moves by hand, in nanoseconds.
struct ManualClock {
    // Shared, so that the function handed to the recorder sees each later advance. A plain number
    // would be copied once and stand still.
    std::shared_ptr<qint64> nanos = std::make_shared<qint64>(5'000'000'000);
    // The frame runs on simulated time, which the event-loop helpers move on.
    test::SimulatedTime frames;
    MacroRecorder::MonotonicNanos source() const {
        return [n = nanos] { return *n; };
    }
    void advanceMicros(qint64 us) { *nanos += us * 1000; }
};

// What a recorded list says, one short text per action: "keydown KeyA", "pause 120".
QStringList described(const QList<MacroAction> &actions) {
    QStringList out;
    for (const MacroAction &a : actions) {
        // A pause without a delay shows as "pause -1", which matches no expected text and so fails
        // visibly.
        if (a.type == MacroAction::Pause)
            out << QStringLiteral("pause %1").arg(a.delay.value_or(-1));
        else
            out << a.action + u' ' + a.webCode.toString();
    }
    return out;
}

// Types a, then b, with the gaps (µs) before each of the four key events.
void typeAB(MacroRecorder &recorder, ManualClock &clock, const QList<qint64> &gapsUs) {
    const struct {
        const char *code;
        bool press;
    } events[] = {{"KeyA", true}, {"KeyA", false}, {"KeyB", true}, {"KeyB", false}};
    for (int i = 0; i < 4; ++i) {
        // The clock moves before the event, so gap 0 lies between the start and the first press.
        clock.advanceMicros(gapsUs[i]);
        const QString code = QString::fromLatin1(events[i].code);
        // The last letter of the code gives the character, so KeyA is typed as "a". The final
        // argument says that the event is not a repeat.
        EXPECT_TRUE(recorder.key(code, code.right(1).toLower(), events[i].press, false));
    }
}

} // namespace

TEST(MacroRecorder, PausesAreMeasuredInWholeMillisecondsOrTheStandardDelay) {
    // The fractions show that pauses are cut and not rounded: 120,900 µs gives 120 ms and 80,999
    // µs gives 80. The first 300 ms give no pause, because nothing was recorded before them.
    const QList<qint64> gaps{300'000, 120'900, 45'000, 80'999};
    const struct {
        const char *what;
        std::optional<qint64> standardDelay;
        QStringList expected;
    } cases[] = {
        {"measured",
         std::nullopt,
         {"keydown KeyA", "pause 120", "keyup KeyA", "pause 45", "keydown KeyB", "pause 80",
          "keyup KeyB"}},
        {"standard delay 50",
         50,
         {"keydown KeyA", "pause 50", "keyup KeyA", "pause 50", "keydown KeyB", "pause 50",
          "keyup KeyB"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock;
        MacroRecorder recorder(clock.frames.clock, clock.source());
        recorder.start({}, c.standardDelay);
        typeAB(recorder, clock, gaps);
        recorder.stop();
        EXPECT_EQ(described(recorder.actions()), c.expected);
        QSet<QString> ids;
        for (const MacroAction &a : recorder.actions())
            ids.insert(a.id.toString());
        EXPECT_EQ(ids.size(), 7) << "every action has its own id";
    }
}

TEST(MacroRecorder, ContinuingMeasuresTheFirstEventFromThePressOfTheButton) {
    ManualClock clock;
    MacroRecorder recorder(clock.frames.clock, clock.source());
    recorder.start({}, std::nullopt);
    clock.advanceMicros(700'000);
    recorder.mouseButton(2, true, false);
    recorder.stop();
    ASSERT_EQ(described(recorder.actions()), QStringList{"mousedown 2"});

    clock.advanceMicros(5'000'000); // the time between Stop and Continue does not count
    // Passing the earlier actions makes this a continuation. The gap is then counted from this
    // call, so the pause is 33 and not 5,033.
    recorder.start(recorder.actions(), std::nullopt);
    clock.advanceMicros(33'000);
    recorder.mouseButton(2, false, false);
    recorder.stop();
    EXPECT_EQ(described(recorder.actions()), (QStringList{"mousedown 2", "pause 33", "mouseup 2"}));
}

TEST(MacroRecorder, AHeldKeyGivesOnePressAndOneRelease) {
    ManualClock clock;
    MacroRecorder recorder(clock.frames.clock, clock.source());
    recorder.start({}, 50);
    EXPECT_TRUE(recorder.key("KeyW", "w", true, false));
    // Repeats, flagged by the platform or not.
    for (int i = 0; i < 20; ++i) {
        clock.advanceMicros(33'000);
        // Every other repeat comes without the repeat flag. Those have to be refused because the
        // key is already down.
        EXPECT_FALSE(recorder.key("KeyW", "w", true, i % 2 == 0));
        if (i % 2 == 0) {
            // A release flagged as a repeat must not count either, or the held key would end
            // early.
            EXPECT_FALSE(recorder.key("KeyW", "w", false, true));
        }
    }
    EXPECT_TRUE(recorder.key("KeyW", "w", false, false));
    recorder.stop();
    EXPECT_EQ(described(recorder.actions()),
              (QStringList{"keydown KeyW", "pause 50", "keyup KeyW"}));
}

// X11 may split a repeat into a release and a press with one time stamp and no repeat flag.
TEST(MacroRecorder, AReleaseAndPressAtOneInstantAreARepeatOfTheHeldKey) {
    ManualClock clock;
    MacroRecorder recorder(clock.frames.clock, clock.source());
    recorder.start({}, std::nullopt);
    quint64 stamp = 1000;
    EXPECT_TRUE(recorder.key("KeyW", "w", true, false, stamp));
    for (int i = 0; i < 10; ++i) {
        clock.advanceMicros(33'000);
        stamp += 33;
        // Whether this release is accepted is left open, as the press with the same stamp takes it
        // back.
        recorder.key("KeyW", "w", false, false, stamp);
        EXPECT_FALSE(recorder.key("KeyW", "w", true, false, stamp));
        if (i == 4)
            recorder.flush(); // a frame may show the release before the press takes it back
    }
    clock.advanceMicros(100'000);
    EXPECT_TRUE(recorder.key("KeyW", "w", false, false, stamp + 100));
    // A quick second tap is a new press: its time differs from the release's.
    clock.advanceMicros(40'000);
    EXPECT_TRUE(recorder.key("KeyW", "w", true, false, stamp + 140));
    // Without time stamps nothing is taken back.
    EXPECT_TRUE(recorder.key("KeyW", "w", false, false));
    // The clock has not moved since the tap, so this release and press leave pauses of 0, which
    // are kept in the list.
    EXPECT_TRUE(recorder.key("KeyW", "w", true, false));
    recorder.stop();
    // The 430 runs from the very first press: ten repeats of 33 ms and the final 100 ms. A repeat
    // that restarted the measurement would give 100.
    EXPECT_EQ(described(recorder.actions()),
              (QStringList{"keydown KeyW", "pause 430", "keyup KeyW", "pause 40", "keydown KeyW",
                           "pause 0", "keyup KeyW", "pause 0", "keydown KeyW"}));
}

TEST(MacroRecorder, ShiftWithoutACodeIsTheRightOneAndClicksOnControlsAreIgnored) {
    ManualClock clock;
    MacroRecorder recorder(clock.frames.clock, clock.source());
    EXPECT_FALSE(recorder.key("KeyA", "a", true, false)) << "not recording";
    recorder.start({}, 10);
    EXPECT_TRUE(recorder.key("", "Shift", true, false));
    // The last argument marks a click on a control. Both its press and its release are dropped, so
    // no lone release is left in the list.
    EXPECT_FALSE(recorder.mouseButton(0, true, true));
    EXPECT_FALSE(recorder.mouseButton(0, false, true));
    EXPECT_TRUE(recorder.key("", "Shift", false, false));
    recorder.stop();
    EXPECT_EQ(described(recorder.actions()),
              (QStringList{"keydown ShiftRight", "pause 10", "keyup ShiftRight"}));
    // The code is filled in as ShiftRight, but the character stays as it was delivered.
    EXPECT_EQ(recorder.actions()[0].keyChar, QStringLiteral("Shift"));
}

TEST(MacroRecorder, HandsOutTheListAtMostOncePerFrame) {
    ManualClock clock;
    MacroRecorder recorder(clock.frames.clock, clock.source());
    QList<qsizetype> handedOut;
    QObject::connect(&recorder, &MacroRecorder::actionsChanged,
                     [&](const QList<MacroAction> &actions) { handedOut.append(actions.size()); });
    recorder.start({}, std::nullopt);
    // Thirty events with a pause between each two make 30 + 29 = 59 actions, all arriving before
    // the frame is due.
    for (int i = 0; i < 30; ++i)
        recorder.mouseButton(0, i % 2 == 0, false);
    EXPECT_TRUE(handedOut.isEmpty());
    EXPECT_TRUE(test::spinUntil([&] { return !handedOut.isEmpty(); }, 1000));
    // Waiting ends with the first hand-out, so the elapsed time must be exactly one frame.
    EXPECT_EQ(clock.frames.elapsed(), MacroRecorder::FrameMs);
    EXPECT_EQ(handedOut, QList<qsizetype>{59});
    recorder.mouseButton(1, true, false);
    recorder.stop(); // a pending frame goes out at once
    // The last press brings its pause along, hence 61 and not 60.
    EXPECT_EQ(handedOut, (QList<qsizetype>{59, 61}));
    // Long enough for a frame left over from before the stop to show up as a third hand-out.
    test::spin(100);
    EXPECT_EQ(handedOut.size(), 2);
}
