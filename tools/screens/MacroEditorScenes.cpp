/*
 * Writes pictures of the macro creator, the macro editor and their dialogs for one language and
 * scale. The program's root view runs over a simulated mouse; once that mouse's settings are open,
 * the overlay is driven mostly through its model, and Scenes grabs the window after each step. The
 * steps build on each other, as each picture shows the state left by the calls before it. Nothing
 * here runs an event loop of its own, so waitUntil() and pause() turn events over to let screens
 * open and repaint.
 */
#include "MacroEditorScenes.h"

#include "host/RootView.h"

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "home/ui/DeviceCard.h"
#include "home/ui/HomeScreen.h"
#include "i18n/Translator.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/actions/MacroEditorModel.h"
#include "macros/ui/MacroActionList.h"
#include "macros/ui/MacroOverlay.h"
#include "macros/ui/MoveDialog.h"
#include "settings/ui/SettingsTabs.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "store/LocalStore.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/Toast.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace t3orb::tools {

namespace {

// Gives up after 30 seconds of real time. The condition is tested before the deadline, so one that
// came true during the last round still counts.
bool waitUntil(const std::function<bool()> &ready) {
    QDeadlineTimer deadline(30000);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Processes events for the whole time instead of sleeping, so timers, animations and repaints go
// on meanwhile.
void pause(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Each action gets an id of its own. A delay or key text left out stays absent, which is not the
// same as 0 or an empty text.
MacroAction action(int type, const QVariant &webCode, const QString &what,
                   std::optional<qint64> delay = {}, std::optional<QString> keyChar = {}) {
    MacroAction a;
    a.id = newMacroActionId();
    a.type = type;
    a.webCode = webCode;
    a.action = what;
    a.delay = delay;
    a.keyChar = keyChar;
    return a;
}

// A macro that shows every kind of cell: keys pressed and released, a modifier, mouse buttons,
// pauses and pointer moves.
Macro showcase() {
    Macro m;
    m.name = QStringLiteral("Quick Build");
    m.type = 0;
    m.cycle = 3;
    // The editor scenes address these by position, counted from 0: 4 is the release of KeyQ and 7
    // the pause of 120. A change of order here changes what those scenes show.
    m.actions = {
        action(1, QStringLiteral("ShiftLeft"), QStringLiteral("keydown"), {},
               QStringLiteral("Shift")),
        action(2, {}, QString(), 35),
        action(1, QStringLiteral("KeyQ"), QStringLiteral("keydown"), {}, QStringLiteral("Q")),
        action(2, {}, QString(), 50),
        action(1, QStringLiteral("KeyQ"), QStringLiteral("keyup"), {}, QStringLiteral("Q")),
        action(1, QStringLiteral("ShiftLeft"), QStringLiteral("keyup"), {},
               QStringLiteral("Shift")),
        action(3, QStringLiteral("0"), QStringLiteral("mousedown")),
        action(2, {}, QStringLiteral("time"), 120),
        action(3, QStringLiteral("0"), QStringLiteral("mouseup")),
        action(6, QStringLiteral("{x:-15,y:3}"), QStringLiteral("move"), 10),
        action(3, QStringLiteral("2"), QStringLiteral("mousedown")),
        action(3, QStringLiteral("2"), QStringLiteral("mouseup")),
        action(1, QStringLiteral("Space"), QStringLiteral("keydown"), {}, QStringLiteral(" ")),
        action(2, {}, QString(), 16),
        action(1, QStringLiteral("Space"), QStringLiteral("keyup"), {}, QStringLiteral(" ")),
        action(6, QStringLiteral("{x:4,y:-12}"), QStringLiteral("move"), 25),
        action(3, QStringLiteral("3"), QStringLiteral("mousedown")),
        action(3, QStringLiteral("3"), QStringLiteral("mouseup")),
        action(1, QStringLiteral("Digit1"), QStringLiteral("keydown"), {}, QStringLiteral("1")),
        action(1, QStringLiteral("Digit1"), QStringLiteral("keyup"), {}, QStringLiteral("1")),
    };
    return m;
}

// Holds what the names of all pictures share and counts those really written. A picture that
// cannot be saved is reported and left out of the count, and the run goes on.
struct Scenes {
    QString folder;
    QString language;
    int scale;
    int written = 0;

    void save(const QImage &picture, const QString &scene) {
        const QString path = QDir(folder).filePath(
            QStringLiteral("macro-%1-%2@%3x.png").arg(scene, language).arg(scale));
        if (picture.save(path))
            ++written;
        else
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }
    void save(QWidget &window, const QString &scene) {
        pause(120);
        save(window.grab().toImage(), scene);
    }
    // A dialog or popup is a window of its own: drawn where it stands, or centred.
    void saveWith(QWidget &window, QWidget &top, const QString &scene, bool centred) {
        pause(120);
        QImage picture = window.grab().toImage();
        QPainter painter(&picture);
        const QPixmap drawn = top.grab();
        // A grab is measured in device pixels but the painter works in logical ones: 800 by 400 at
        // a ratio of 2 take up 400 by 200.
        const QSize size = drawn.size() / drawn.devicePixelRatio();
        if (centred) {
            painter.fillRect(QRect(QPoint(), window.size()), QColor(0, 0, 0, 90));
            painter.drawPixmap((window.width() - size.width()) / 2,
                               (window.height() - size.height()) / 2, drawn);
        } else {
            painter.drawPixmap(window.mapFromGlobal(top.pos()), drawn);
        }
        painter.end();
        save(picture, scene);
    }
};

// The event goes straight to the widget, so the real pointer stays where it is, and with no button
// held it is a hover and not a drag.
void hoverOver(QWidget &widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

void closeToasts(QWidget &window) {
    for (ui::Toast *toast : ui::Toast::shownIn(&window))
        toast->close();
}

} // namespace

int renderMacroEditorScenes(const QString &folder, const QString &language, int scale) {
    // File names carry only the part before the underscore, "en" for "en_US"; the translator below
    // gets the whole code.
    Scenes scenes{folder, language.section(u'_', 0, 0), scale};
    QTemporaryDir data;
    LocalStore store(data.filePath(QStringLiteral("store.sqlite")));
    Translator translator(store);
    translator.applyLanguage(language);
    sim::SimBackend backend;
    auto mouse = std::make_shared<sim::VirtualMouse>();
    backend.plug(mouse);
    // Declared after the backend, store and translator it uses, and before the window that uses
    // it, since locals are destroyed in reverse order.
    AppSessionHost sessions(backend, store, translator);
    QWidget window;
    window.resize(1530, 865);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *root = new host::RootView(sessions, Features::fromBuild(), &window);
    layout->addWidget(root);
    window.show();
    if (!waitUntil([&] { return root->homeScreen() && !root->homeScreen()->cards().isEmpty(); })) {
        std::fputs("the macro scenes' home screen showed no card\n", stderr);
        return 0;
    }
    root->homeScreen()->cards().first()->click();
    // The mouse opens over several rounds of events; its tabs, its status and its configuration
    // must all be there before the macros can be shown.
    if (!waitUntil([&] {
            return root->settingsTabs() && sessions.session().context().deviceStatus() &&
                   sessions.session().context().mouseConfigInfo().has_value();
        })) {
        std::fputs("the macro scenes' mouse did not open\n", stderr);
        return 0;
    }
    root->settingsTabs()->chooseTab(QStringLiteral("mousekey"));
    DeviceContext &context = sessions.session().context();
    Macro other = showcase();
    other.name = QStringLiteral("Burst");
    other.type = 2;
    // The first six actions form a whole: Shift down, pause, Q down, pause, Q up, Shift up. No key
    // is left without its release.
    other.actions.resize(6);
    // The order counts: "Burst" is the name the creator is made to collide with, and the editor
    // below opens index 1, the full showcase.
    context.macro().setMacroList(MacroList{other, showcase()});
    pause(200);
    closeToasts(window);

    // The creator, step by step.
    QPointer<ui::MacroOverlay> overlay = ui::openMacroCreator(&window, context);
    MacroEditorModel *model = &overlay->model();
    model->typeName(QStringLiteral("Burst"));
    model->submitName();
    scenes.save(window, QStringLiteral("creator-name-taken"));
    // The taken name kept the creator at its first step, so a free one can be typed in its place.
    model->typeName(QStringLiteral("Combo 1"));
    scenes.save(window, QStringLiteral("creator-name"));
    model->submitName();
    scenes.save(window, QStringLiteral("creator-loop-mode"));
    model->pickLoopMode(2);
    scenes.save(window, QStringLiteral("creator-actions-empty"));
    ui::MacroActionList *list = overlay->actionList();
    // popup() returns at once, where exec() would hold the code here until the menu closed and no
    // picture could be taken.
    list->insertMenu()->popup(list->mapToGlobal(list->cellRect(-1).bottomLeft()));
    scenes.saveWith(window, *list->insertMenu(), QStringLiteral("creator-insert-menu"), false);
    list->insertMenu()->hide();

    // Recording: a few keys and clicks, the list updating as they come.
    model->toggleRecording();
    model->recordKey(QStringLiteral("KeyE"), QStringLiteral("e"), true, false);
    model->recordKey(QStringLiteral("KeyE"), QStringLiteral("e"), false, false);
    model->recordMouseButton(0, true, false);
    model->recordMouseButton(0, false, false);
    // KeyR gets no second call as KeyE did, so the picture catches the recording with a key still
    // down.
    model->recordKey(QStringLiteral("KeyR"), QStringLiteral("r"), true, false);
    scenes.save(window, QStringLiteral("creator-recording"));
    model->toggleRecording();
    overlay->exitButton()->click();
    pause(50);
    // Both are checked because the click may have closed the overlay at once; the scene is then
    // skipped.
    if (overlay && overlay->exitQuestion())
        scenes.saveWith(window, *overlay->exitQuestion(), QStringLiteral("creator-exit-question"),
                        true);
    if (overlay) {
        overlay->model().exitWithoutSaving();
        waitUntil([&] { return !overlay; });
    }

    // The editor on the macro with every kind of cell: one armed, one hovered, one pause open.
    overlay = ui::openMacroEditor(&window, context, 1);
    model = &overlay->model();
    list = overlay->actionList();
    scenes.save(window, QStringLiteral("editor-cells"));
    model->insert(4, MacroEditorModel::Insert::Key);
    hoverOver(*list, list->cellRect(9).center());
    scenes.save(window, QStringLiteral("editor-armed-hovered"));
    // Takes back the insertion at 4, so that 7 is the pause of 120 again.
    model->undo();
    model->editPause(7);
    model->openNameEditor();
    scenes.save(window, QStringLiteral("editor-editing"));
    // Commits the value the pause already had, which closes its field without altering the macro.
    model->commitPause(7, QStringLiteral("120"));
    model->cancelNameEditor();

    // Built directly from a move's text, so this scene depends on no cell of the list.
    ui::MoveDialog dialog(translator, moveFieldsOf(QStringLiteral("{x:-20,y:3}"), 10), &window);
    dialog.show();
    scenes.saveWith(window, dialog, QStringLiteral("move-dialog"), true);
    dialog.hide();
    overlay->model().exitWithoutSaving();
    waitUntil([&] { return !overlay; });
    return scenes.written;
}

} // namespace t3orb::tools
