// The host: one copy per user, the main window, the tray icon, and the services the screens use,
// all owned here and passed down.

#include "host/CommandLine.h"
#include "host/ContextMenuBlocker.h"
#include "host/DpiScreenProbe.h"
#include "host/HistoryBack.h"
#include "host/HomeCardProbe.h"
#include "host/HostIdentity.h"
#include "host/HostLogging.h"
#include "host/MainWindow.h"
#include "host/RootView.h"
#include "host/SingleInstance.h"
#include "host/TrayIcon.h"
#include "host/TrayProfileItems.h"
#include "host/TrayStatusItems.h"
#include "host/UnsavedChangeNotice.h"
#include "host/VirtualMouseMenu.h"

#include "context/AppSession.h"
#include "context/Navigation.h"
#include "context/actions/TrayStatus.h"
#include "firmware/FirmwareRelease.h"
#include "hid/HidBackend.h"
#include "hid/HidapiBackend.h"
#include "home/ui/DeviceChooserDialog.h"
#include "i18n/QtTranslations.h"
#include "i18n/StartupLanguage.h"
#include "i18n/Translator.h"
#include "profiles/actions/ProfileFollower.h"
#include "sim/SimBackend.h"
#include "sim/Simulation.h"
#include "store/LocalStore.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace t3orb;

namespace {

// The command line holds the lock without listening while it changes the mouse or the store; a
// launch that could not hand over waits this long for it to finish.
constexpr int CommandLineLockWaitMs = 10000;

QStringList argumentList(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The virtual mouse keeps its state beside the program's data, so that a restart finds it as it
// was left, as a real mouse would be.
const QString VirtualMouseFileName = QStringLiteral("virtual-mouse.json");
constexpr int VirtualMouseSaveMs = 2000;
const QString VirtualFirmwareFolder = QStringLiteral("virtual-mouse-firmware");

struct Backend {
    std::unique_ptr<HidBackend> hid;
    std::unique_ptr<sim::SimulatedMouse> simulated; // with --simulate
};

Backend makeBackend(const host::CommandLine &options, const QString &dataFolder) {
    Backend backend;
    if (!options.simulate) {
        backend.hid = std::make_unique<HidapiBackend>();
        return backend;
    }
    auto simulated = std::make_unique<sim::SimBackend>();
    backend.simulated = std::make_unique<sim::SimulatedMouse>(
        *simulated, QDir(dataFolder).filePath(VirtualMouseFileName), options.simulateAfresh);
    backend.hid = std::move(simulated);
    return backend;
}

void tellOnce(QWidget *window, const QString &problem) {
    auto *box =
        new QMessageBox(QMessageBox::Warning, host::ProductName, problem, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication::setOrganizationName(host::OrganizationName);
    QCoreApplication::setApplicationName(host::ApplicationName);
    QCoreApplication::setApplicationVersion(host::ProductVersion);
    // Wayland desktops find the menu entry (and its icon) for the window by this name.
    QGuiApplication::setDesktopFileName(host::ApplicationId);

    const host::CommandLine options = host::parseCommandLine(argumentList(argc, argv));
    if (options.exitNow) {
        std::fputs(options.message.toLocal8Bit().constData(), options.exitCode ? stderr : stdout);
        return options.exitCode;
    }

    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(host::ProductName);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/favicon.png")));
    // Only the tray's quit item (or closing the window where there is no tray) ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const QString storePath = LocalStore::defaultPath();
    host::SingleInstance instance(host::ApplicationId, QFileInfo(storePath).absolutePath());
    if (!instance.tryBecomePrimary()) {
        if (options.replace) {
            if (!instance.replacePrimary()) {
                qCWarning(lcHost) << "another copy is running and did not make way";
                return 1;
            }
            qCInfo(lcHost) << "took over from the copy that was running";
        } else if (instance.handOver(QDir::currentPath(), app.arguments())) {
            return 0;
        } else if (!instance.tryBecomePrimary(CommandLineLockWaitMs)) {
            // Nobody listened behind the lock and it stayed taken: a copy that hangs.
            qCWarning(lcHost) << "another copy is running but did not answer";
            return 0;
        } else {
            qCInfo(lcHost) << "started once the command line had finished with the mouse";
        }
    }
    QObject::connect(&instance, &host::SingleInstance::replaceRequested, &app, [] {
        qCInfo(lcHost) << "a newer copy takes over; quitting";
        QCoreApplication::exit(0);
    });

    host::ContextMenuBlocker contextMenuBlocker;
    app.installEventFilter(&contextMenuBlocker);

    LocalStore store(storePath);
    theme::applyDarkTheme(app);
    guessStartupLanguage(store, QLocale::system().bcp47Name());

    const Backend backends = makeBackend(options, QFileInfo(storePath).absolutePath());
    HidBackend *const backend = backends.hid.get();
    QTimer keepVirtualMouse;
    if (backends.simulated) {
        qCInfo(lcHost) << "virtual mouse attached (--simulate): no real mouse is used";
        QObject::connect(&keepVirtualMouse, &QTimer::timeout, &keepVirtualMouse,
                         [&backends] { backends.simulated->save(); });
        keepVirtualMouse.start(VirtualMouseSaveMs);
    }

    host::MainWindow window([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
    host::TrayIcon tray;
    QObject::connect(&tray, &host::TrayIcon::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
    QObject::connect(&window, &host::MainWindow::quitRequested, &app,
                     [] { QCoreApplication::exit(0); });
    QObject::connect(&tray, &host::TrayIcon::restoreRequested, &window,
                     &host::MainWindow::restoreFromTray);
    QObject::connect(&instance, &host::SingleInstance::launchedAgain, &window,
                     [&window](const QString &workingDirectory, const QStringList &arguments) {
                         qCInfo(lcHost).noquote() << "launched again from" << workingDirectory
                                                  << "with" << arguments.join(u' ');
                         window.bringForward();
                     });
    // Read by bench/startup and bench/tray-cpu (QT_LOGGING_RULES="t3orb.host.debug=true").
    QObject::connect(&window, &host::MainWindow::firstPainted, &window,
                     [] { host::logMoment("first paint"); });
    if (lcHost().isDebugEnabled())
        new host::HomeCardProbe(&window);
    tray.show();

    Translator translator(store);
    QtTranslations qtTexts;
    QObject::connect(&translator, &Translator::languageChanged, &app,
                     [&qtTexts](const QString &code) { qtTexts.use(code); });
    QObject::connect(&translator, &Translator::languageChanged, &tray,
                     &host::TrayIcon::updateTrayLanguage);
    translator.applyInitialLanguage();
    if (backends.simulated) {
        tray.addExtraItems([&backends, &translator](QMenu &menu) {
            host::addVirtualMouseMenu(menu, *backends.simulated, translator);
        });
    }

    // Everything the screens hold in memory (device context with the stored mouse colour, HID
    // state, monitor); made anew when a granted device goes away.
    AppSessionHost sessions(*backend, store, translator);
    // The tray tells of the mouse: battery and connection, its own DPI and rate changes.
    TrayStatus trayStatus(store);
    trayStatus.follow(sessions.session());
    QObject::connect(&sessions, &AppSessionHost::sessionReplaced, &trayStatus, &TrayStatus::follow);
    host::showTrayStatus(tray, trayStatus, translator);
    host::addTrayProfiles(tray, sessions, translator);
    // The active profile follows the program in front, when a person turned that on.
    ProfileFollower follower;
    follower.follow(sessions.session().context());
    QObject::connect(&sessions, &AppSessionHost::sessionReplaced, &follower,
                     [&follower](AppSession &session) { follower.follow(session.context()); });
    host::HistoryBack historyBack;
    app.installEventFilter(&historyBack);
    QObject::connect(&historyBack, &host::HistoryBack::backRequested, &sessions,
                     [&sessions] { sessions.session().navigation().back(); });

    Features features = Features::fromBuild();
    features.firmwareBase = options.firmwareBase;
    features.firmwareFile = options.firmwareFile;
    if (backends.simulated && features.firmwareBase.isEmpty() && features.firmwareFile.isEmpty()) {
        // The virtual mouse's update comes from an image of the latest release made for it.
        const QString folder =
            QDir(QFileInfo(storePath).absolutePath()).filePath(VirtualFirmwareFolder);
        if (sim::SimulatedMouse::offerFirmware(folder, firmware::ImageLocation,
                                               firmware::LatestVersion))
            features.firmwareBase = QUrl::fromLocalFile(folder + u'/');
    }
    auto *root = new host::RootView(sessions, features);
    window.setCentralWidget(root);
    if (qEnvironmentVariableIsSet("T3ORB_PROBE_DPI_SCREEN"))
        new host::DpiScreenProbe(*root); // bench/startup's second figure
    if (qEnvironmentVariableIsSet("T3ORB_PROBE_TRAY")) {
        // For bench/tray-cpu: a second after the first paint the window goes where closing it
        // sends it when a tray host runs (the measuring display has none).
        QObject::connect(
            &window, &host::MainWindow::firstPainted, &window,
            [&window] {
                QTimer::singleShot(1000, &window, [&window] {
                    window.hide();
                    host::logMoment("hidden to the tray");
                });
            },
            Qt::SingleShotConnection);
    }
    backend->setChooser(ui::dialogChooser(&window, translator));

    window.showCentred();
    if (!store.openProblem().isEmpty())
        tellOnce(&window, store.openProblem());
    host::tellUnsavedChanges(store, translator, &window);

    const int code = app.exec();
    store.setUnsavedChangeHandler({});
    if (backends.simulated)
        backends.simulated->save();
    return code;
}
