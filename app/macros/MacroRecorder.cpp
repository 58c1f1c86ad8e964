/*
 * Builds a list of macro actions from key and mouse button events. An accepted event goes through
 * append(), which puts a pause in front of it and marks the list dirty; the frame timeout, stop()
 * or a direct flush() then hands the list out. start() must come first, since events are ignored
 * until it sets the recording flag. m_lastEventNs is the point from which the next pause is
 * measured, so code that adds or removes events must keep it in step.
 */
#include "MacroRecorder.h"

#include "MacroRules.h"

#include <chrono>
#include <utility>

namespace t3orb {

MacroRecorder::MonotonicNanos MacroRecorder::steadyClock() {
    return [] {
        return qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };
}

MacroRecorder::MacroRecorder(std::shared_ptr<Clock> frameClock, MonotonicNanos now, QObject *parent)
    : QObject(parent), m_now(std::move(now)),
      m_frame(std::move(frameClock), FrameMs, [this] { flush(); }) {}

void MacroRecorder::start(const QList<MacroAction> &actions, std::optional<qint64> standardDelay) {
    m_actions = actions;
    m_standardDelay = standardDelay;
    m_lastEventNs = m_now();
    m_heldKeys.clear();
    m_lastRelease.reset();
    m_dirty = false;
    m_recording = true;
}

void MacroRecorder::stop() {
    if (!m_recording)
        return;
    m_recording = false;
    m_frame.stop();
    flush();
}

bool MacroRecorder::key(const QString &code, const QString &keyText, bool press, bool autoRepeat,
                        quint64 timestamp) {
    if (!m_recording)
        return false;
    // Some platforms report no code for Shift; the mouse needs one.
    const QString name =
        code.isEmpty() && keyText == u"Shift" ? QStringLiteral("ShiftRight") : code;
    const QString held = name.isEmpty() ? keyText : name;
    // Taken out on each key event while recording, so only the very next one can undo a release;
    // the saved list size would otherwise cut off actions recorded since.
    const std::optional<LastRelease> lastRelease = std::exchange(m_lastRelease, std::nullopt);
    // X11 may report a repeat of a held key as a release and a press with one time stamp and
    // without the repeat flag: the key never went up, so the release goes again.
    if (press && lastRelease && timestamp != 0 && lastRelease->timestamp == timestamp &&
        lastRelease->key == held) {
        // Drops the release together with the pause before it and restores the earlier event time:
        // a key pressed at 0 ms, with a false release at 500 and a real one at 800, ends up with a
        // single measured pause of 800 ms.
        m_actions.resize(lastRelease->actionsBefore);
        m_lastEventNs = lastRelease->lastEventNsBefore;
        m_heldKeys.insert(held);
        changedList();
        return false;
    }
    if (autoRepeat)
        return false;
    // A press of a key that is already down is a repeat, whether or not the platform says so.
    if (press) {
        if (m_heldKeys.contains(held))
            return false;
        m_heldKeys.insert(held);
    } else {
        m_heldKeys.remove(held);
        // Must be filled before append(), which grows the list and moves m_lastEventNs.
        m_lastRelease = LastRelease{held, timestamp, m_actions.size(), m_lastEventNs};
    }
    MacroAction event;
    event.type = MacroAction::Key;
    event.webCode = name;
    event.keyChar = keyText;
    event.action = press ? QStringLiteral("keydown") : QStringLiteral("keyup");
    append(std::move(event));
    return true;
}

bool MacroRecorder::mouseButton(int button, bool press, bool onControl) {
    if (!m_recording || onControl)
        return false;
    m_lastRelease.reset();
    MacroAction event;
    event.type = MacroAction::MouseButton;
    event.webCode = QString::number(button);
    event.action = press ? QStringLiteral("mousedown") : QStringLiteral("mouseup");
    append(std::move(event));
    return true;
}

void MacroRecorder::append(MacroAction event) {
    const qint64 now = m_now();
    const qint64 gap = m_standardDelay ? *m_standardDelay : (now - m_lastEventNs) / 1'000'000;
    m_lastEventNs = now;
    // An empty list gets no leading pause; when recording onto existing actions, the first
    // measured pause runs from start().
    if (!m_actions.isEmpty()) {
        MacroAction pause;
        pause.id = newMacroActionId();
        pause.type = MacroAction::Pause;
        pause.action = QString();
        pause.delay = std::max<qint64>(gap, 0);
        m_actions.append(std::move(pause));
    }
    event.id = newMacroActionId();
    m_actions.append(std::move(event));
    changedList();
}

void MacroRecorder::changedList() {
    m_dirty = true;
    if (!m_frame.isActive())
        m_frame.start();
}

void MacroRecorder::flush() {
    if (!m_dirty)
        return;
    // Cleared before the signal, so a change made by a listener marks the list again and isn't
    // lost.
    m_dirty = false;
    emit actionsChanged(m_actions);
}

} // namespace t3orb
