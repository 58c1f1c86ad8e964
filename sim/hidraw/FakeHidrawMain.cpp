// t3orb-fake-hidraw: starts fake hidraw devices of a virtual mouse in a private namespace and
// runs a command among them, so the program's real HID path can be tried without a mouse:
//
//     t3orb-fake-hidraw [--receiver] [--no-cable] [--state FILE] -- build/dev/src/t3orb
//
// The command sees /dev/hidrawN and the sysfs folders of the mouse as the kernel would show
// them; the rest of the machine sees nothing. Ends with the command's exit code.

#include "FakeHidraw.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

using namespace t3orb::sim;

namespace {

int usage() {
    std::fputs("usage: t3orb-fake-hidraw [--receiver] [--no-cable] [--state FILE] -- COMMAND "
               "[ARGUMENTS...]\n"
               "  --receiver    also plug in the mouse behind its 2.4 GHz receiver\n"
               "  --no-cable    no mouse on the cable (then --receiver is needed)\n"
               "  --state FILE  the cable mouse starts from this saved virtual-mouse state\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // Before anything starts a thread.
    if (const std::optional<QString> reason = hidraw::enterPrivateDeviceNamespace()) {
        std::fprintf(stderr, "t3orb-fake-hidraw: %s\n", qPrintable(*reason));
        return 1;
    }
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const qsizetype split = arguments.indexOf(QStringLiteral("--"));
    if (split < 0 || split + 1 >= arguments.size())
        return usage();
    const QStringList command = arguments.mid(split + 1);
    arguments = arguments.mid(0, split);
    const bool receiver = arguments.removeAll(QStringLiteral("--receiver")) > 0;
    const bool cable = arguments.removeAll(QStringLiteral("--no-cable")) == 0;
    QString stateFile;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--state")); at >= 0) {
        if (at + 1 >= arguments.size())
            return usage();
        stateFile = arguments.takeAt(at + 1);
        arguments.removeAt(at);
    }
    if (!arguments.isEmpty() || (!cable && !receiver))
        return usage();

    std::unique_ptr<hidraw::FakeHidraw> nodes;
    QList<std::shared_ptr<VirtualMouse>> mice;
    try {
        nodes = std::make_unique<hidraw::FakeHidraw>();
        if (cable) {
            auto mouse = std::make_shared<VirtualMouse>(VirtualMouse::Link::Cable);
            if (!stateFile.isEmpty()) {
                QFile file(stateFile);
                QString error;
                if (!file.open(QIODevice::ReadOnly) || !mouse->loadState(file.readAll(), &error)) {
                    std::fprintf(stderr, "t3orb-fake-hidraw: cannot load %s: %s\n",
                                 qPrintable(stateFile),
                                 qPrintable(error.isEmpty() ? file.errorString() : error));
                    return 1;
                }
            }
            mice.append(mouse);
        }
        if (receiver)
            mice.append(std::make_shared<VirtualMouse>(VirtualMouse::Link::Receiver));
        // Anyone may open the nodes, as the udev rule allows the logged-in user.
        for (const auto &mouse : std::as_const(mice))
            nodes->plug(mouse, 0666);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "t3orb-fake-hidraw: %s\n", e.what());
        return 1;
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString preload =
        QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(T3ORB_FAKE_NODE_PRELOAD);
    const QString earlier = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       earlier.isEmpty() ? preload : preload + u':' + earlier);
    child.setProcessEnvironment(environment);
    int exitCode = 1;
    QObject::connect(&child, &QProcess::finished, &app, [&](int code, QProcess::ExitStatus how) {
        exitCode = how == QProcess::NormalExit ? code : 128 + 9;
        app.quit();
    });
    QObject::connect(&child, &QProcess::errorOccurred, &app, [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        std::fprintf(stderr, "t3orb-fake-hidraw: cannot start %s: %s\n",
                     qPrintable(command.first()), qPrintable(child.errorString()));
        exitCode = 127;
        app.quit();
    });
    child.start(command.first(), command.mid(1));
    app.exec();
    nodes.reset();
    return exitCode;
}
