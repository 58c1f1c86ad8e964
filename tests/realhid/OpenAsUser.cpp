/*
 * Lets a test see what another user gets when opening a mouse, by running the test binary again
 * under that user. The parent passes a flag and the vendor id on the command line; the child
 * enumerates, tries to open the device and answers with one printed line and its exit code.
 */
#include "OpenAsUser.h"

#include "hid/HidapiBackend.h"
#include "hid/HidapiDevice.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <grp.h>
#include <unistd.h>

namespace t3orb::test {

int openAsUserChild(const char *vendorId) {
    // QCoreApplication keeps references to argc and argv, so both must outlive app.
    int argc = 1;
    char name[] = "t3orb_realhid_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const int wanted = QByteArray(vendorId).toInt(nullptr, 16);
    HidapiBackend backend;
    for (const HidDevicePtr &device : backend.getDevices()) {
        if (device->vendorId() != wanted)
            continue;
        try {
            device->open();
            std::puts("opened");
        } catch (const HidError &e) {
            std::puts(e.what());
        }
        // A refused open also ends with 0, since the exit code only says whether the mouse was
        // found; the printed line tells the rest. Only the first device with this vendor id is
        // tried.
        return 0;
    }
    std::puts("not found");
    return 1;
}

OpenAttempt openAsUser(uid_t uid, gid_t gid, quint16 vendorId) {
    QProcess child;
    // Groups and gid go first: once setuid has given up root, the process may no longer change
    // them.
    child.setChildProcessModifier([uid, gid] {
        // Between fork and exec: only calls that are safe there.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(OpenAsUserFlag), QString::number(vendorId, 16)});
    OpenAttempt attempt;
    // Also false when the child could not be started; exitCode then keeps its -1.
    if (!child.waitForFinished(20000)) {
        child.kill();
        child.waitForFinished(2000);
        attempt.output = QStringLiteral("the child did not end: ") + child.errorString();
        return attempt;
    }
    attempt.exitCode = child.exitCode();
    attempt.output = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    return attempt;
}

} // namespace t3orb::test
