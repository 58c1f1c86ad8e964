#include "WindowsForegroundSource.h"

#include "ForegroundLogging.h"
#include "RunningPrograms.h"

#include <QHash>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace t3orb {

// The system's callback names only its hook; this finds the source that set it. Hooks and their
// callbacks belong to the thread of the event loop, so no lock is needed.
class ForegroundHook {
public:
    static QHash<HWINEVENTHOOK, WindowsForegroundSource *> &sources() {
        static QHash<HWINEVENTHOOK, WindowsForegroundSource *> byHook;
        return byHook;
    }

    static void CALLBACK onEvent(HWINEVENTHOOK hook, DWORD event, HWND, LONG, LONG, DWORD, DWORD) {
        if (event != EVENT_SYSTEM_FOREGROUND)
            return;
        if (WindowsForegroundSource *source = sources().value(hook))
            source->foregroundMoved();
    }
};

WindowsForegroundSource::WindowsForegroundSource(QObject *parent) : ForegroundSource(parent) {
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                        &ForegroundHook::onEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        qCWarning(lcForeground) << "Windows refused the foreground event hook, error"
                                << GetLastError();
        return;
    }
    m_hook = hook;
    ForegroundHook::sources().insert(hook, this);
    qCInfo(lcForeground) << "Following the foreground window of Windows";
    m_program = frontProgram();
}

WindowsForegroundSource::~WindowsForegroundSource() {
    if (!m_hook)
        return;
    const auto hook = static_cast<HWINEVENTHOOK>(m_hook);
    UnhookWinEvent(hook);
    ForegroundHook::sources().remove(hook);
}

QStringList WindowsForegroundSource::programs() const {
    return m_program.isEmpty() ? QStringList() : QStringList{m_program};
}

void WindowsForegroundSource::foregroundMoved() {
    // The hook may be called inside any call that pumps messages; the change is read and sent
    // from the event loop, once for a burst of events.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updatePending = false;
            update();
        },
        Qt::QueuedConnection);
}

QString WindowsForegroundSource::frontProgram() {
    const HWND window = GetForegroundWindow();
    if (!window)
        return {}; // none for a moment while the front changes, or a secure desktop in front
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid != 0 ? programOfProcess(qint64(pid)) : QString();
}

void WindowsForegroundSource::update() {
    const QString program = frontProgram();
    if (program == m_program)
        return;
    m_program = program;
    qCDebug(lcForeground) << "In front:" << m_program;
    emit programsChanged();
}

} // namespace t3orb
