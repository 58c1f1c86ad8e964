#pragma once

#include "macros/MacroRecorder.h"
#include "widgets/ConfirmDialog.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace t3orb {
class DeviceContext;
class MacroEditorModel;
} // namespace t3orb

namespace t3orb::ui {

class MacroActionList;
class TickBox;

// The macro creator and editor: a layer over the whole window (black at 60 % for the creator,
// 90 % for the editor, over a blurred picture of the window) with Exit, the name editor, Save
// and Reset in its header, and below it the creator's name and loop-mode steps or the macro body.
// While a recording runs it takes every key and mouse button event of the window, except clicks
// on buttons, so Stop still works, and Escape, which stops it from the keyboard. While open it
// keeps the keyboard to itself (Tab goes round its controls; the page behind takes no key, no
// shortcut and no focus), and gives the focus back to the control that opened it when it closes.
// It deletes itself when it closes, and goes with its window or its device context; nothing of
// it runs on after that.
class MacroOverlay : public QWidget {
    Q_OBJECT
public:
    MacroOverlay(QWidget *window, DeviceContext &context, std::unique_ptr<MacroEditorModel> model);
    ~MacroOverlay() override;

    MacroEditorModel &model() { return *m_model; }
    MacroActionList *actionList() const { return m_actions; }
    QPushButton *exitButton() const { return m_exit; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *resetButton() const { return m_reset; }
    QLineEdit *nameInput() const { return m_nameInput; }
    QToolButton *renameButton() const { return m_pencil; }
    // The line that says how to stop a recording, while one runs.
    QLabel *recordingHint() const { return m_recordingHint; }
    QLineEdit *repeatField() const { return m_repeat; }
    QLineEdit *delayField() const { return m_delay; }
    TickBox *delayBox() const { return m_delayBox; }
    QToolButton *loopButton(int mode) const;
    QWidget *loopCard(int mode) const;
    // The exit question while it shows.
    ConfirmDialog *exitQuestion() const { return m_question; }
    // The shade over the window: 60 % for the creator, 90 % for the editor.
    int shadeAlpha() const;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Backtab go round the overlay's own controls only.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *buildHeader();
    QWidget *buildNameStep();
    QWidget *buildLoopStep();
    QWidget *buildBody();
    void refresh();
    void askBeforeExit();
    void close();
    // A key or mouse button event of the window while recording; true when it is taken.
    bool record(QObject *watched, QEvent *event);
    // Keeps the keyboard inside while open: true when `event` is one the page behind must not get.
    bool keepKeyboard(QWidget *widget, QEvent *event);
    // The controls Tab stops at, in Tab order.
    QList<QWidget *> tabStops() const;
    void exitAsked();

    QPointer<QWidget> m_window;
    DeviceContext &m_context;
    std::unique_ptr<MacroEditorModel> m_model;
    QPixmap m_backdrop;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_reset = nullptr;
    QWidget *m_nameShown = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_nameCount = nullptr;
    QToolButton *m_pencil = nullptr;
    QWidget *m_nameEdit = nullptr;
    QLineEdit *m_nameEditField = nullptr;
    QLabel *m_nameEditTaken = nullptr;
    QLineEdit *m_nameInput = nullptr;
    QLabel *m_nameInputCount = nullptr;
    QLabel *m_nameInputTaken = nullptr;
    QList<QWidget *> m_loopCards;
    QList<QToolButton *> m_loopButtons;
    QList<QLabel *> m_headerTexts;
    QWidget *m_repeatRow = nullptr;
    QLineEdit *m_repeat = nullptr;
    TickBox *m_delayBox = nullptr;
    QWidget *m_delayRow = nullptr;
    QLineEdit *m_delay = nullptr;
    MacroActionList *m_actions = nullptr;
    QPointer<ConfirmDialog> m_question;
    // The control that had the focus before the overlay opened; it gets it back.
    QPointer<QWidget> m_opener;
    QLabel *m_recordingHint = nullptr;
    bool m_wasRecording = false;
    bool m_closing = false;
};

// The host's entry points: open the creator, or the editor on the macro at `position`, over
// `window`. The overlay belongs to the window; none opens for a position outside the list.
// `clock` measures recorded pauses (a monotonic clock when none is given).
MacroOverlay *openMacroCreator(QWidget *window, DeviceContext &context,
                               MacroRecorder::MonotonicNanos clock = {});
MacroOverlay *openMacroEditor(QWidget *window, DeviceContext &context, int position,
                              MacroRecorder::MonotonicNanos clock = {});

} // namespace t3orb::ui
