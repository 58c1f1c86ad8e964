#pragma once

#include "ForegroundSource.h"

namespace t3orb {

// The program of the window in front on Windows. The system calls the source when the foreground
// window changes (an out-of-context event hook, delivered through this thread's message loop,
// which Qt's event loop pumps).
class WindowsForegroundSource : public ForegroundSource {
    Q_OBJECT
public:
    explicit WindowsForegroundSource(QObject *parent = nullptr);
    ~WindowsForegroundSource() override;

    // Whether the system took the event hook; without it nothing would tell of a change.
    bool hooked() const { return m_hook != nullptr; }

    Kind kind() const override { return Kind::FrontWindow; }
    QStringList programs() const override;

private:
    friend class ForegroundHook;
    void foregroundMoved();
    void update();
    static QString frontProgram();

    void *m_hook = nullptr; // HWINEVENTHOOK
    bool m_updatePending = false;
    QString m_program;
};

} // namespace t3orb
