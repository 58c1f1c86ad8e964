#pragma once

#include "base/ClockTimeout.h"
#include "protocol/Macro.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace t3orb {

// Turns the key and mouse button events of a window into macro actions while a recording runs.
// The window captures the events and hands them here with what it knows of them (auto-repeat,
// whether a mouse event hit a button or icon); the recorder keeps the rules: a held key gives one
// press, an unnamed Shift is the right one, a pause goes between two events, measured in whole
// milliseconds or the standard delay. The list it builds reaches its listeners at most once per
// display frame, so a burst of input costs one repaint.
class MacroRecorder : public QObject {
    Q_OBJECT
public:
    // Nanoseconds on a clock that never goes back; tests pass their own.
    using MonotonicNanos = std::function<qint64()>;
    static MonotonicNanos steadyClock();
    static constexpr int FrameMs = 16;

    // `frameClock` times the frame (the session's clock); `now` measures the pauses.
    explicit MacroRecorder(std::shared_ptr<Clock> frameClock, MonotonicNanos now = steadyClock(),
                           QObject *parent = nullptr);

    bool recording() const { return m_recording; }
    // Starts recording onto `actions`; the time of this call is the last event time. With a
    // standard delay every pause is that long instead of measured.
    void start(const QList<MacroAction> &actions, std::optional<qint64> standardDelay);
    // Ends recording; the list goes out at once if a frame was still pending.
    void stop();
    void setStandardDelay(std::optional<qint64> standardDelay) { m_standardDelay = standardDelay; }

    // A key event while recording; false when it was ignored (not recording, or a repeat).
    // `timestamp` is the platform's time of the event in milliseconds, 0 when unknown: a release
    // and a press of one key at the same instant are a repeat of a held key, flagged or not, and
    // the press takes the release back.
    bool key(const QString &code, const QString &keyText, bool press, bool autoRepeat,
             quint64 timestamp = 0);
    // A mouse button event (0 left … 4 forward); false when ignored (not recording, or it hit a
    // button or icon of the window).
    bool mouseButton(int button, bool press, bool onControl);

    const QList<MacroAction> &actions() const { return m_actions; }
    // Hands the list out now if it changed since the last time.
    void flush();

signals:
    void actionsChanged(const QList<t3orb::MacroAction> &actions);

private:
    void append(MacroAction event);
    // The list changed: it goes out with the next frame.
    void changedList();

    // The last recorded event when it was a key release, with what it changed, so that a press
    // of the same key at the same instant can take it back.
    struct LastRelease {
        QString key;
        quint64 timestamp = 0;
        qsizetype actionsBefore = 0;
        qint64 lastEventNsBefore = 0;
    };

    MonotonicNanos m_now;
    bool m_recording = false;
    std::optional<qint64> m_standardDelay;
    qint64 m_lastEventNs = 0;
    QList<MacroAction> m_actions;
    QSet<QString> m_heldKeys;
    std::optional<LastRelease> m_lastRelease;
    bool m_dirty = false;
    ClockTimeout m_frame;
};

} // namespace t3orb
