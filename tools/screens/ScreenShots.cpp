/*
 * Brings up the whole program around a simulated mouse, drives it scene by scene through its
 * models and widgets, and writes each scene to a PNG file. Three setups run one after another: a
 * wired mouse, a receiver mouse with extra panels switched on, and a wired mouse with old
 * firmware. A `Program` holds the state of one setup, while a single `Shots` counts the pictures
 * across all of them. Scenes share their program's state, so each leaves the screens fit for the
 * next. Setup failures end the run with -1, but a picture that cannot be written only lowers the
 * count.
 */
#include "ScreenShots.h"
#include "MacroEditorScenes.h"
#include "MacroTabScenes.h"

#include "host/RootView.h"

#include "backgrounds/HomeBackgrounds.h"
#include "backgrounds/ui/BackgroundView.h"
#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "context/actions/RootScreenModel.h"
#include "home/actions/HomeScreenModel.h"
#include "home/ui/DeviceCard.h"
#include "home/ui/DeviceChooserDialog.h"
#include "home/ui/HomeScreen.h"
#include "i18n/Translator.h"
#include "keys/actions/ButtonScreenModel.h"
#include "keys/ui/ButtonScreen.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "profiles/ui/ProfileNameDialog.h"
#include "profiles/ui/ProfilePanel.h"
#include "profiles/ui/ProfileProgramsDialog.h"
#include "profiles/ui/ProfileRow.h"
#include "settings/actions/SystemScreenModel.h"
#include "settings/ui/FirmwareUpdateDialog.h"
#include "settings/ui/SettingsTabs.h"
#include "settings/ui/SystemRow.h"
#include "settings/ui/SystemScreen.h"
#include "sim/SimBackend.h"
#include "sim/UpdateInterface.h"
#include "sim/VirtualMouse.h"
#include "store/LocalStore.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/Theme.h"
#include "widgets/Toast.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

namespace t3orb::tools {

namespace {

// In device-independent pixels: at a scale factor of 2 a grabbed window is 3060 by 1730 pixels.
constexpr QSize WindowSize{1530, 865};

// Runs the event loop until `ready` holds; false after 10 s.
bool waitFor(const std::function<bool()> &ready) {
    // The condition is tested before the deadline, so one that already holds returns without
    // running events, and the last batch of events still gets its check.
    QDeadlineTimer deadline(10000);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets timers, animations and layouts settle before a picture.
void settle() {
    // There is no condition to wait for here, so the full 150 ms pass on every call.
    QDeadlineTimer deadline(150);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One program's worth of state around the virtual mouse, in a data folder of its own.
struct Program {
    Program(const QString &language, Features features,
            sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable)
        : store(folder.filePath(QStringLiteral("store.sqlite"))), translator(store),
          mouse(std::make_shared<sim::VirtualMouse>(link)) {
        translator.applyLanguage(language);
        // Set before the mouse is plugged in, so the sessions created below start with this charge
        // in place.
        mouse->state().battery = 76;
        backend.plug(mouse);
        sessions = std::make_unique<AppSessionHost>(backend, store, translator);
        window.resize(WindowSize);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        root = new host::RootView(*sessions, std::move(features), &window);
        layout->addWidget(root);
        window.show();
    }

    // Needs the home screen. Clicks the first card, then waits for the settings tabs, the device
    // status and the mouse configuration, since scenes use them without further checks. Each of
    // the two waits may take 10 s.
    bool openMouse() {
        if (!waitFor([&] { return root->homeScreen() && !root->homeScreen()->cards().isEmpty(); }))
            return false;
        root->homeScreen()->cards().first()->click();
        return waitFor([&] {
            return root->settingsTabs() && sessions->session().context().deviceStatus() &&
                   sessions->session().context().mouseConfigInfo().has_value();
        });
    }

    // The declaration order is needed: the store's file lies in `folder`, and the sessions refer
    // to the backend, store and translator. Destruction runs the other way, so the window with its
    // views goes before the sessions, and the folder is removed last.
    QTemporaryDir folder;
    LocalStore store;
    Translator translator;
    sim::SimBackend backend;
    std::shared_ptr<sim::VirtualMouse> mouse;
    std::unique_ptr<AppSessionHost> sessions;
    QWidget window;
    // Owned by `window` as its child widget, so it is not deleted here.
    host::RootView *root = nullptr;
};

struct Shots {
    QString folder;
    QString language;
    int scale;
    int written = 0;

    void save(const QImage &picture, const QString &scene) {
        const QString path =
            QDir(folder).filePath(QStringLiteral("%1-%2@%3x.png").arg(scene, language).arg(scale));
        if (picture.save(path))
            ++written;
        else
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }
    void save(QWidget &window, const QString &scene) {
        settle();
        save(window.grab().toImage(), scene);
    }
};

// A dialog is a window of its own: drawn centred over the main window, which its backdrop dims.
QImage withDialog(QWidget &window, QWidget &dialog) {
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    const QPixmap drawn = dialog.grab();
    // The pixmap's size is in device pixels, but the painter and the window count in
    // device-independent ones. At 2x, a dialog grabbed as 800 by 600 counts as 400 by 300 and is
    // drawn at (565, 282). Without the division it would sit too far up and to the left.
    const QSize size = drawn.size() / drawn.devicePixelRatio();
    painter.drawPixmap((window.width() - size.width()) / 2, (window.height() - size.height()) / 2,
                       drawn);
    return picture;
}

// A popup menu is a window of its own too: drawn where it stands over the window.
QImage withPopup(QWidget &window, QWidget &popup) {
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    // A top-level popup's position is in screen coordinates, so it has to be mapped into the
    // window before drawing.
    painter.drawPixmap(window.mapFromGlobal(popup.pos()), popup.grab());
    return picture;
}

// A left click that the window receives from the platform, as a user's would arrive.
void clickAt(QWidget &window, QPointF at) {
    // Sending to the QWindow rather than to a widget leaves it to Qt to find the widget under the
    // point. The handle exists once the window has been shown.
    QWindow *handle = window.windowHandle();
    const QPointF global = window.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    // By the time of a release the button is no longer held, hence NoButton as the set of pressed
    // buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}

// Each animated background behind the home screen, 2 s into its animation: frames of simulated
// time from a fixed seed, so the pictures come out the same on every run.
void renderBackgroundScenes(Program &program, Shots &shots) {
    ui::HomeScreen &home = *program.root->homeScreen();
    ui::BackgroundView &view = *home.backgroundView();
    // The loop moves this time and the view's clock reads it, so both agree on every frame. The
    // lambda holds its own share, which keeps the value valid if the view asks for the time after
    // this function returns.
    auto now = std::make_shared<qint64>(1'000'000);
    view.setFrozen(true);
    view.setSeed(20251124);
    view.setClock([now] { return *now; });
    // Where the fireworks scene is clicked: beside the card, some high, some low.
    const QList<QPointF> clicks{{330, 300}, {1180, 240}, {480, 170}, {1010, 420}, {260, 520}};
    for (const home::Background &background : home::backgrounds()) {
        home.model().chooseBackground(background.name);
        // 1000 / 60 is an integer division and gives 16 ms, so 120 frames cover 1920 ms. The time
        // is not reset between backgrounds; it keeps rising.
        for (int frame = 0; frame < 120; ++frame) {
            *now += 1000 / 60;
            // Fires at frames 45, 60, 75, 90 and 105, which map to indexes 0 to 4, one for each
            // point in `clicks`. A longer run of frames would need more points, or the index would
            // leave the list.
            if (background.name == QLatin1String("fireworks") && frame % 15 == 0 && frame >= 45)
                clickAt(program.window, clicks.at((frame - 45) / 15));
            view.step(*now);
        }
        shots.save(program.window, QStringLiteral("home-bg-") + background.name);
    }
    // Later scenes use the same program, so they start from the default background again.
    home.model().chooseBackground(home::DefaultBackground);
}

// The profile panel: its menu, each dialog with an error shown, and six profiles while a switch
// is running.
void renderProfileScenes(Program &program, Shots &shots) {
    ui::ProfilePanel &panel = *program.root->profilePanel();
    ProfilePanelModel &model = panel.model();
    // Toasts left over from earlier scenes would otherwise show up in the profile pictures.
    for (ui::Toast *toast : ui::Toast::shownIn(&program.window))
        toast->close();
    model.create(QStringLiteral("Work"));
    model.create(QStringLiteral("Office"));
    settle();

    panel.rows().at(1)->openMenu();
    settle();
    // If the menu did not open, the scene is left out and the count is one lower. The dialogs
    // below are handled the same way.
    if (QMenu *menu = panel.rows().at(1)->menu(); menu->isVisible()) {
        shots.save(withPopup(program.window, *menu), QStringLiteral("profile-menu"));
        menu->hide();
    }

    panel.openCreateDialog();
    if (auto *create = qobject_cast<ui::ProfileNameDialog *>(panel.openDialog())) {
        create->field()->setText(QStringLiteral("a/b"));
        // The event is delivered by hand, so the error does not depend on which window really has
        // the focus.
        QFocusEvent leave(QEvent::FocusOut); // the field loses the focus: the error shows
        QApplication::sendEvent(create->field(), &leave);
        settle();
        shots.save(withDialog(program.window, *create), QStringLiteral("profile-create-error"));
        create->close();
    }
    panel.openRenameDialog(1);
    if (auto *rename = qobject_cast<ui::ProfileNameDialog *>(panel.openDialog())) {
        // This name already belongs to a profile created above, which brings up the error.
        rename->field()->setText(QStringLiteral("Office"));
        settle();
        shots.save(withDialog(program.window, *rename), QStringLiteral("profile-rename-error"));
        rename->close();
    }
    panel.openProgramsDialog(1);
    if (auto *programs = qobject_cast<ui::ProfileProgramsDialog *>(panel.openDialog())) {
        // The third entry differs from the first only in its folder and letter case.
        programs->addProgram(QStringLiteral("C:/Games/Shooter.exe"));
        programs->addProgram(QStringLiteral("editor.exe"));
        programs->addProgram(QStringLiteral("shooter.exe")); // the refusal shows
        settle();
        shots.save(withDialog(program.window, *programs), QStringLiteral("profile-programs"));
        programs->close();
    }
    panel.askDelete(1);
    if (QDialog *remove = panel.openDialog()) {
        settle();
        shots.save(withDialog(program.window, *remove), QStringLiteral("profile-delete"));
        // Closed without an answer, so the profile stays and still counts towards the six shown
        // later.
        remove->close();
    }

    for (const char *name : {"Shooter 800 DPI", "Strategy", "Travel"})
        model.create(QString::fromUtf8(name));
    // Must be set before the switch starts. At 5000 ms it far outlasts the 150 ms pauses before
    // the picture, so the switch is still running when the window is grabbed.
    program.mouse->setLatencyMs(5000);
    panel.rows().at(3)->setFocus();
    // Kept in a variable so that the returned object lives until the wait below is over.
    auto switching = model.switchTo(2);
    settle();
    shots.save(program.window, QStringLiteral("profiles-six-switching"));
    // Removes the delay and lets the switch finish, so that the program is not torn down in the
    // middle of it.
    program.mouse->setLatencyMs(0);
    waitFor([&] { return !model.busy(); });
}

// The button screen: a button selected with its menu open, then every tab of the panel, the
// key-combination editor on a button that holds a combination.
void renderButtonScreen(ui::ButtonScreen &screen, QWidget &window, Shots &shots) {
    using Tab = ButtonScreenModel::Tab;
    ButtonScreenModel &model = screen.model();
    model.select(4);
    model.hover(4);
    shots.save(window, QStringLiteral("buttons-menu"));
    model.unhover(4);
    model.clickEntry(keys::FunctionTab::SystemKeys, {1, 0}); // forward plays/pauses
    model.select(2);
    for (const Tab tab : ButtonScreenModel::tabs()) {
        // Ctrl+Shift+S is entered before the tab is shown, so the editor has a combination to
        // display. It applies to button 2, selected above.
        if (tab == Tab::Combination) {
            model.toggleModifier(ButtonScreenModel::Modifier::Ctrl);
            model.toggleModifier(ButtonScreenModel::Modifier::Shift);
            model.captureKey(QStringLiteral("KeyS"));
        }
        model.setTab(tab);
        shots.save(window, QStringLiteral("buttons-tab-") + ButtonScreenModel::tabTitleKey(tab));
    }
    // The keys with the longest names, in their caps.
    model.setTab(Tab::KeyboardKeys);
    for (const int group : {4, 7})
        model.toggleGroup(keys::FunctionTab::KeyboardKeys, group);
    shots.save(window, QStringLiteral("buttons-keyboard-keys-open"));
    // The same toggles a second time close the groups again, so both lists of numbers must match.
    for (const int group : {4, 7})
        model.toggleGroup(keys::FunctionTab::KeyboardKeys, group);
    model.typeSearch(QStringLiteral("num"));
    // The search runs only after its delay, so the wait is tied to that constant plus 100 ms
    // instead of a fixed pause.
    QDeadlineTimer deadline(ButtonScreenModel::SearchDelayMs + 100);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    shots.save(window, QStringLiteral("buttons-search"));
    // Clears the search, the tab and the selection, because the macro scenes go on with this same
    // screen.
    model.typeSearch({});
    model.setTab(Tab::SystemKeys);
    model.select(-1);
}

// The system screen of a wired mouse at 0.9.5: the update offered, its dialog before, while
// and after a run against the virtual mouse.
bool renderSystemScenes(const QString &language, Shots &shots) {
    // Declared before the program, so the folder with the image outlives everything that may read
    // it.
    QTemporaryDir images;
    const QString image = images.filePath(QStringLiteral("update.bin"));
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(sim::UpdateInterface::makeImage(QStringLiteral("1.0.0"), qsizetype(64) * 1024));
    // Closing writes out buffered data, so the image is complete on disk before the program
    // starts.
    file.close();
    Features features = Features::fromBuild();
    features.firmwareFile = image;
    Program program(language, features);
    // Set before the mouse is opened, so that the version read then is older than the image's
    // 1.0.0 and the update is offered.
    program.mouse->state().firmwareVersion = QStringLiteral("095");
    if (!program.openMouse())
        return false;
    ui::SettingsTabs &tabs = *program.root->settingsTabs();
    tabs.chooseTab(QStringLiteral("mousesetting"));
    shots.save(program.window, QStringLiteral("system-update-available"));

    ui::SystemScreen &screen = *tabs.systemScreen();
    SystemScreenModel &model = screen.model();
    ui::FirmwareUpdateDialog &dialog = *screen.updateDialog();
    model.openUpdateDialog();
    settle();
    shots.save(withDialog(program.window, dialog), QStringLiteral("system-update-dialog"));
    model.confirmUpdate();
    // Waits for a run that is partly done. The image form of `save` does not settle first, so the
    // picture shows the progress at that moment. The result is not checked: after 10 s the picture
    // is taken whatever the progress.
    waitFor([&] { return model.progressPercent() >= 40; });
    shots.save(withDialog(program.window, dialog), QStringLiteral("system-update-running"));
    waitFor([&] { return !model.updateRunning(); });
    shots.save(withDialog(program.window, dialog), QStringLiteral("system-update-finished"));
    model.closeUpdateDialog();

    screen.resetRow()->button()->click();
    settle();
    if (screen.resetDialog()) {
        shots.save(withDialog(program.window, *screen.resetDialog()),
                   QStringLiteral("system-reset-question"));
        // Rejecting answers the question with no, so the reset is not confirmed.
        screen.resetDialog()->reject();
    }
    return true;
}

} // namespace

int renderScreens(const QString &folder, const QString &language, int scale) {
    // File names carry just the part before the underscore, "zh" for "zh_CN", while the programs
    // below get the full code.
    Shots shots{folder, language.section(u'_', 0, 0), scale};
    {
        // Each program lives in a block of its own, so its window, sessions and data folder are
        // gone before the next one starts.
        Program program(language, Features::fromBuild());
        if (!waitFor([&] {
                return program.root->homeScreen() && !program.root->homeScreen()->cards().isEmpty();
            })) {
            std::fputs("the home screen showed no card\n", stderr);
            return -1;
        }
        shots.save(program.window, QStringLiteral("home"));
        renderBackgroundScenes(program, shots);
        {
            // Shown with show() rather than exec(), so the code carries on while it is open. The
            // inner block destroys it before the mouse is opened.
            ui::DeviceChooserDialog chooser(program.backend.getDevices(), program.translator,
                                            &program.window);
            chooser.show();
            settle();
            shots.save(withDialog(program.window, chooser), QStringLiteral("device-chooser"));
        }
        if (!program.openMouse()) {
            std::fputs("the mouse did not open\n", stderr);
            return -1;
        }
        ui::SettingsTabs &tabs = *program.root->settingsTabs();
        for (const QString &tab : {QStringLiteral("mousekey"), QStringLiteral("mousedpi"),
                                   QStringLiteral("mouseconfig"), QStringLiteral("mousesetting")}) {
            tabs.chooseTab(tab);
            shots.save(program.window, QStringLiteral("tab-") + tab);
        }

        tabs.chooseTab(QStringLiteral("mousekey"));
        // The macro scenes follow on the same page and rely on the state in which the button
        // scenes leave it. A page of another type skips both.
        if (auto *buttons = qobject_cast<ui::ButtonScreen *>(tabs.page(QStringLiteral("mousekey"))))
            renderButtonScreen(*buttons, program.window, shots);
        if (auto *buttons = qobject_cast<ui::ButtonScreen *>(tabs.page(QStringLiteral("mousekey"))))
            renderMacroTabScenes(*buttons, program.window, program.sessions->session().context(),
                                 [&](const QString &scene) { shots.save(program.window, scene); });

        tabs.chooseTab(QStringLiteral("mousedpi"));
        DeviceContext &context = program.sessions->session().context();
        ui::Toast::show(&tabs,
                        Notice{Notice::Kind::Success, context.t(QStringLiteral("mouseReset")),
                               60000, context.t(QStringLiteral("tips"))});
        shots.save(program.window, QStringLiteral("toast"));

        // Created on the stack after the program, so it is destroyed first and takes itself off
        // its parent window, which then does not delete it again.
        ui::ConfirmDialog dialog(program.translator, context.t(QStringLiteral("resetConfirm")),
                                 &program.window,
                                 context.t(QStringLiteral("restoreFactorySetting")));
        dialog.setConfirmText(context.t(QStringLiteral("restore")));
        dialog.show();
        settle();
        shots.save(withDialog(program.window, dialog), QStringLiteral("confirm-dialog"));
        dialog.hide();
        renderProfileScenes(program, shots);
    }
    {
        // The panels this build hides: lighting, sleep, wake and move light, and the receiver.
        Features everything = Features::fromBuild();
        everything.lightMode = everything.sleep = everything.wakeUp = everything.moveLight = true;
        everything.dpiCount = true;
        everything.onlineStatus2_4G = true;
        // The features are passed at construction because the root view takes them there; this
        // mouse is linked through the receiver instead of the cable.
        Program program(language, everything, sim::VirtualMouse::Link::Receiver);
        if (!program.openMouse()) {
            std::fputs("the receiver mouse did not open\n", stderr);
            return -1;
        }
        program.root->settingsTabs()->chooseTab(QStringLiteral("mouseconfig"));
        shots.save(program.window, QStringLiteral("tab-mouseconfig-all-panels"));
        program.root->settingsTabs()->chooseTab(QStringLiteral("mousedpi"));
        shots.save(program.window, QStringLiteral("tab-mousedpi-level-count"));
        program.root->settingsTabs()->chooseTab(QStringLiteral("mousesetting"));
        shots.save(program.window, QStringLiteral("system-receiver"));
        // Comes last in this block because the overlay is not switched off again.
        program.sessions->session().context().setShowOfflineOverlay(true);
        shots.save(program.window, QStringLiteral("offline-overlay"));
    }
    if (!renderSystemScenes(language, shots)) {
        std::fputs("the system screen's scenes could not be made\n", stderr);
        return -1;
    }
    // These scenes write their own files, so their count is added here. They receive the full
    // language code, not the shortened one.
    shots.written += renderMacroEditorScenes(folder, language, scale);
    return shots.written;
}

} // namespace t3orb::tools
