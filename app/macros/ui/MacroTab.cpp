/*
 * Lays out the macro tab and connects it to its MacroTabModel. Input goes to the model or opens a
 * dialog; the model answers with its changed signal, and refresh() then writes texts, enabled
 * states and rows anew from the model, so the widgets hold no macro data that must be kept in step
 * by hand. A single menu serves the rows, opened and closed by two delays that hovering starts and
 * stops. Deletions and imports are handed to the context's work runner, deletions after a
 * confirmation.
 */
#include "MacroTab.h"

#include "MacroRow.h"
#include "MacroRowMenu.h"
#include "MemoryMeter.h"
#include "SelectAllBox.h"
#include "widgets/EnterClicks.h"

#include "base/ClockTimeout.h"
#include "context/DeviceContext.h"
#include "hid/HidSession.h"
#include "macros/MacrosLogging.h"
#include "macros/actions/MacroTabModel.h"
#include "widgets/AccessibleRole.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/FileDialogs.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"
#include "widgets/Toast.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr int ButtonHeight = 36;

// The accent property is a plain value that a style sheet can match. It is set before the
// constructor applies the tab's sheet; changing it later would need the style to be applied again.
QPushButton *actionButton(QWidget *parent, bool accent) {
    auto *button = new QPushButton(parent);
    button->setFixedHeight(ButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("accent", accent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// A text button in the header and the batch bar: no frame, accent text.
QPushButton *linkButton(QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(theme::linkButtonStyle());
    return button;
}
} // namespace

MacroTab::MacroTab(DeviceContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_model(new MacroTabModel(context, {}, this)),
      m_tip(new QLabel(this)), m_create(actionButton(this, true)),
      m_export(actionButton(this, false)), m_import(actionButton(this, false)),
      m_meter(new MemoryMeter(this)), m_header(new QLabel(this)), m_batchSwitch(linkButton(this)),
      m_batchBar(new QWidget(this)), m_selectAll(new SelectAllBox(m_batchBar)),
      m_exportSelected(actionButton(m_batchBar, false)),
      m_deleteSelected(actionButton(m_batchBar, false)), m_scroll(new QScrollArea(this)),
      m_listBody(new QWidget), m_list(new QVBoxLayout(m_listBody)), m_empty(new QLabel(this)),
      m_menu(new MacroRowMenu(this)) {
    // The hover delays run on the session's clock, as every time-out that decides behaviour.
    const std::shared_ptr<Clock> clock = context.hid().clock();
    // The pending position is read when the delay runs out, not when it starts, so the row hovered
    // last gets the menu.
    m_menuOpen = std::make_unique<ClockTimeout>(clock, MacroTabModel::MenuOpenDelayMs,
                                                [this] { openMenu(m_menuPending); });
    m_menuClose = std::make_unique<ClockTimeout>(clock, MacroTabModel::MenuCloseDelayMs,
                                                 [this] { closeMenu(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_tip->setWordWrap(true);
    m_tip->setStyleSheet(theme::tipTextStyle());
    column->addWidget(m_tip);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton *button : {m_create, m_export, m_import})
        buttons->addWidget(button);
    column->addLayout(buttons);
    connect(m_create, &QPushButton::clicked, this, &MacroTab::createRequested);
    connect(m_export, &QPushButton::clicked, this, &MacroTab::exportAll);
    connect(m_import, &QPushButton::clicked, this, &MacroTab::importFromChooser);

    column->addWidget(m_meter);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 4, 0, 0);
    m_header->setStyleSheet(theme::textStyle(14, theme::Text, 700));
    // A long switch text (some languages) wraps the header rather than cutting the count.
    m_header->setWordWrap(true);
    m_batchSwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addWidget(m_header, 1);
    header->addWidget(m_batchSwitch, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(header);
    // The model is the context object of this connection, so the switch goes dead with the model
    // and the lambda cannot call one that is gone.
    connect(m_batchSwitch, &QPushButton::clicked, m_model,
            [this] { m_model->setBatchMode(!m_model->batchMode()); });

    // Select All on its own line, the two actions below it, each half the width: room for
    // their counts in every language.
    auto *bar = new QVBoxLayout(m_batchBar);
    bar->setContentsMargins(12, 8, 12, 10);
    bar->setSpacing(8);
    bar->addWidget(m_selectAll);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    for (QPushButton *button : {m_exportSelected, m_deleteSelected}) {
        // Replaces the 36 px that actionButton() gave these two, as the bar is a little lower than
        // the main buttons.
        button->setFixedHeight(32);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        actions->addWidget(button);
    }
    m_deleteSelected->setProperty("danger", true);
    bar->addLayout(actions);
    m_batchBar->setAttribute(Qt::WA_StyledBackground);
    m_batchBar->setObjectName(QStringLiteral("batchBar"));
    column->addWidget(m_batchBar);
    connect(m_selectAll, &QAbstractButton::clicked, m_model, &MacroTabModel::toggleSelectAll);
    connect(m_exportSelected, &QPushButton::clicked, this, &MacroTab::exportSelected);
    connect(m_deleteSelected, &QPushButton::clicked, this, &MacroTab::askDeleteSelected);

    m_list->setContentsMargins(0, 0, 4, 0);
    m_list->setSpacing(4);
    // The stretch stays the last item and takes up the spare height, so that a few rows gather at
    // the top instead of spreading out. Rows are inserted just before it.
    m_list->addStretch(1);
    m_scroll->setWidget(m_listBody);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows are the stops; the area only scrolls to the focused one.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    setAccessibleRole(m_listBody, QAccessible::List);
    column->addWidget(m_scroll, 1);
    // The menu is a child of the tab and not of the scrolled list, so it would stay in place while
    // its row moved away beneath it.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &MacroTab::closeMenu);

    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setStyleSheet(theme::emptyListStyle());
    m_list->insertWidget(0, m_empty);

    // Together with the rows' menuLeft signal this bridges the way from icon to menu: leaving the
    // icon starts the closing delay, and reaching the menu in time stops it.
    connect(m_menu, &MacroRowMenu::entered, this, [this] { m_menuClose->stop(); });
    connect(m_menu, &MacroRowMenu::left, this, [this] { m_menuClose->start(); });
    // The menu goes first, so that it does not stay open behind the file chooser.
    connect(m_menu, &MacroRowMenu::exportChosen, this, [this](int position) {
        closeMenu();
        exportFile(position);
    });
    connect(m_menu, &MacroRowMenu::deleteChosen, this, [this](int position) {
        closeMenu();
        askDelete(position);
    });
    connect(m_menu, &MacroRowMenu::dismissed, this, [this](int position) {
        closeMenu();
        focusRow(position);
    });
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{m_create, m_export, m_import, m_batchSwitch,
                                                  m_selectAll, m_exportSelected, m_deleteSelected})
        clickOnEnter(button);

    setStyleSheet(theme::macroTabStyle());
    connect(m_model, &MacroTabModel::changed, this, &MacroTab::refresh);
    connect(m_model, &MacroTabModel::notice, this, &MacroTab::showNotice);
    // The first filling comes last, when the widgets and connections exist; until then the buttons
    // have no text.
    refresh();
}

MacroTab::~MacroTab() = default;

// The widget list can be longer than the model's, since spare rows are kept. With 5 widgets and 3
// rows to show, this returns the first 3.
QList<MacroRow *> MacroTab::rows() const {
    return m_rows.mid(0, m_model->rows().size());
}

ConfirmDialog *MacroTab::confirmDialog() const {
    return m_confirm.data();
}

void MacroTab::setKeyword(const QString &keyword) {
    m_model->setKeyword(keyword);
}

// Runs in full on each change of the model. It sets every value from the model rather than
// adjusting the old one, so repeating it does no harm.
void MacroTab::refresh() {
    m_tip->setText(m_model->text(QStringLiteral("macroAssignTip")));
    m_create->setText(m_model->text(QStringLiteral("newMacro")));
    m_export->setText(m_model->text(QStringLiteral("export")));
    m_import->setText(m_model->text(QStringLiteral("import")));
    for (QPushButton *button : {m_create, m_export, m_import})
        button->setAccessibleName(button->text());
    m_create->setEnabled(m_model->canCreate());
    m_import->setEnabled(m_model->canImport());
    m_export->setEnabled(m_model->canExport());

    const MacroMemoryUse use = m_model->memoryUse();
    m_meter->showUse(use.usedBytes, use.capacityBytes, use.fits, m_model->memoryText(),
                     m_model->text(QStringLiteral("macroMemoryFull")));

    m_header->setText(m_model->headerText());
    m_batchSwitch->setText(m_model->batchSwitchText());
    m_batchSwitch->setAccessibleName(m_batchSwitch->text());
    // While batch mode is on, the switch works even without macros. Otherwise deleting the last
    // one would leave the user with no way out of the mode.
    m_batchSwitch->setEnabled(m_model->batchMode() || m_model->userMacroCount() > 0);
    m_batchBar->setVisible(m_model->batchMode());
    m_selectAll->setText(m_model->text(QStringLiteral("selectAll")));
    m_selectAll->setAccessibleName(m_selectAll->text());
    m_selectAll->setState(m_model->selectAllState());
    // A new text can need another width, so the layout is told to ask for the size again.
    m_selectAll->updateGeometry();
    const bool anySelected = !m_model->selection().isEmpty();
    m_exportSelected->setText(m_model->exportSelectedText());
    m_deleteSelected->setText(m_model->deleteSelectedText());
    m_exportSelected->setEnabled(anySelected);
    m_deleteSelected->setEnabled(anySelected);

    m_listBody->setAccessibleName(m_model->text(QStringLiteral("myCreated")));
    m_empty->setText(m_model->text(QStringLiteral("noMacros")));
    // Follows the count of the user's macros, not the number of rows shown.
    m_empty->setVisible(m_model->userMacroCount() == 0);
    refreshRows();
}

// Brings the row widgets in line with the model: missing ones are created, then widget i gets the
// contents of row i and surplus ones are hidden. A widget thus belongs to a place in the list and
// can show a different macro after a refresh.
void MacroTab::refreshRows() {
    const QList<MacroTabModel::Row> &rows = m_model->rows();
    // Rows are kept and given new contents, never deleted while shown: a drag that ends in a
    // reorder still runs inside the dragged row.
    while (m_rows.size() < rows.size()) {
        auto *row = new MacroRow(m_listBody);
        // The last item is the stretch, so this index lies just before it. With the empty label
        // and the stretch alone the count is 2, and the first row goes in at 1.
        m_list->insertWidget(m_list->count() - 1, row);
        // Connected once, when the widget is made. The signals carry the position the row has when
        // they are sent, so reusing a row needs no new connection.
        connect(row, &MacroRow::clicked, m_model, &MacroTabModel::clickRow);
        connect(row, &MacroRow::editClicked, this, &MacroTab::editRequested);
        connect(row, &MacroRow::reorderDropped, m_model, &MacroTabModel::moveInDisplay);
        connect(row, &MacroRow::deleteRequested, this, &MacroTab::askDelete);
        connect(row, &MacroRow::moveRequested, this, &MacroTab::moveRow);
        // The keyboard way opens the menu without the delay and moves the focus into it, so that
        // its arrow and Escape keys work.
        connect(row, &MacroRow::menuRequested, this, [this](int position) {
            openMenu(position);
            m_menu->exportButton()->setFocus();
        });
        connect(row, &MacroRow::menuHovered, this, [this](int position) {
            // Coming back to the icon cancels a closing under way. If this row's menu is already
            // open, that is enough; for another row the delay starts and openMenu() then moves the
            // menu over.
            m_menuClose->stop();
            if (m_menu->isVisible() && m_menu->position() == position)
                return;
            m_menuPending = position;
            m_menuOpen->start();
        });
        connect(row, &MacroRow::menuLeft, this, [this] {
            // A pointer that merely crosses the icon stops the opening here, before the delay is
            // over.
            m_menuOpen->stop();
            if (m_menu->isVisible())
                m_menuClose->start();
        });
        m_rows.append(row);
    }
    const QString keysHint = m_model->text(QStringLiteral("macroRowKeysHint"));
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        MacroRow *row = m_rows[i];
        if (i >= rows.size()) {
            row->hide();
            continue;
        }
        const MacroTabModel::Row &shown = rows[i];
        // The values are matched to the fields of Look by order alone. Swapping two of the three
        // flags would still compile and show the wrong state.
        row->show(MacroRow::Look{shown.position, shown.name, shown.active, m_model->batchMode(),
                                 shown.selected, m_model->memoryAddsText(shown.position),
                                 keysHint});
        row->setPayloads(m_model->dragPayload(shown.position),
                         m_model->reorderPayload(shown.position));
        // Needed because show() with a Look sets contents only, and this widget may have been
        // hidden as a spare.
        row->setVisible(true);
    }
    // A macro that has left the displayed list, for instance by deletion, takes its open menu with
    // it.
    if (m_menu->isVisible() && !m_model->displayOrder().contains(m_menu->position()))
        closeMenu();
}

void MacroTab::showNotice(const Notice &notice) {
    Toast::show(this, notice);
}

// Finds the row by position and puts the menu under its icon. The row can have gone while the
// delay ran; then nothing opens.
void MacroTab::openMenu(int position) {
    MacroRow *row = nullptr;
    for (MacroRow *candidate : rows()) {
        if (candidate->position() == position)
            row = candidate;
    }
    if (!row)
        return;
    // The texts come before the placing, because they settle the menu's size.
    m_menu->setTexts(m_model->text(QStringLiteral("export")),
                     m_model->text(QStringLiteral("delete")));
    m_menu->setPosition(position);
    const QRect icon = row->menuIconRect();
    // QRect::right() is the last pixel inside, hence the + 1 to line up the right edges. An icon
    // from 264 to 291 and a menu 120 wide give x = 292 - 120 = 172.
    QPoint at = row->mapTo(this, QPoint(icon.right() + 1 - m_menu->width(), icon.bottom() + 4));
    // Without room below, the menu goes above the icon with the same gap. In a tab 600 high, an
    // icon with its top at 548 would put an 80 px menu at 579, ending at 659; it is moved to 548 -
    // 4 - 80 = 464 instead.
    if (at.y() + m_menu->height() > height())
        at.setY(row->mapTo(this, icon.topLeft()).y() - 4 - m_menu->height());
    m_menu->move(at);
    m_menu->raise();
    m_menu->show();
}

// Closes a menu opened by hovering, when the focus is still on a row. With no menu open, Escape
// goes on to the parent.
void MacroTab::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && m_menu->isVisible()) {
        closeMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A step counts places in the displayed list, which need not be in order of position. If the list
// shows positions 4, 2, 7, moving 2 by +1 finds it at place 1 and asks the model to move 2 to 7;
// moving 4 by -1 leads to place -1 and does nothing.
void MacroTab::moveRow(int position, int step) {
    const QList<MacroTabModel::Row> &shown = m_model->rows();
    qsizetype at = -1;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].position == position)
            at = i;
    }
    const qsizetype to = at + step;
    // The found place is tested on its own: for a position that is not shown, -1 + 1 would give 0
    // and look like a valid target.
    if (at < 0 || to < 0 || to >= shown.size())
        return;
    m_model->moveInDisplay(position, shown[to].position);
    // The focus stays with a widget, not with a macro, so it is given again to the row that now
    // shows the moved one. This lets the user press the key repeatedly.
    focusRow(position);
}

// Also scrolls the row into view. A position that is not shown leaves the focus as it is.
void MacroTab::focusRow(int position) {
    for (MacroRow *row : rows()) {
        if (row->position() == position) {
            row->setFocus(Qt::OtherFocusReason);
            m_scroll->ensureWidgetVisible(row);
        }
    }
}

// Stops both delays as well as hiding the menu; a pending opening would otherwise bring it back a
// moment later.
void MacroTab::closeMenu() {
    m_menuOpen->stop();
    m_menuClose->stop();
    m_menu->hide();
}

// Shows one question at a time: while a dialog is there, a further request is dropped. It returns
// at once and the action runs later from the confirmed signal, so what the action captures must
// outlast this call. Closing the dialog deletes it.
void MacroTab::ask(const QString &title, const QString &message,
                   const std::function<void()> &confirmed) {
    if (m_confirm)
        return;
    m_confirm = new ConfirmDialog(m_context.translator(), message, this, title);
    m_confirm->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm->setConfirmText(m_context.t(QStringLiteral("delete")));
    m_confirm->setCancelText(m_context.t(QStringLiteral("cancel")));
    m_confirm->setButtonWidth(ConfirmDialog::DeleteButtonWidth);
    // With the tab as context, the action is not run once the tab is gone.
    connect(m_confirm, &ConfirmDialog::confirmed, this, confirmed);
    m_confirm->open();
}

void MacroTab::askDelete(int position) {
    // The position is captured by value, as this function has long returned when the answer comes.
    // The work is created and started on confirmation, not before.
    ask(m_context.t(QStringLiteral("tips")), m_model->deleteQuestion(position), [this, position] {
        m_context.work().start(m_model->deleteOne(position), lcMacros(), "deleting a macro");
    });
}

void MacroTab::askDeleteSelected() {
    if (m_model->selection().isEmpty())
        return;
    // The selection is not copied: the model is asked to delete what is selected at the time of
    // the answer.
    ask(m_model->deleteSelectedTitle(), m_model->deleteSelectedQuestion(), [this] {
        m_context.work().start(m_model->deleteSelected(), lcMacros(), "deleting macros");
    });
}

// The model makes the file's name and content first, and the chooser opens only if there is
// something to save. The two exports below work the same way.
void MacroTab::exportFile(int position) {
    if (const auto file = m_model->exportOne(position))
        showSaveOutcome(this, m_context.translator(),
                        saveFileAs(this, file->fileName, file->content));
}

void MacroTab::exportAll() {
    if (const auto file = m_model->exportAll())
        showSaveOutcome(this, m_context.translator(),
                        saveFileAs(this, file->fileName, file->content));
}

void MacroTab::exportSelected() {
    if (const auto file = m_model->exportSelected())
        showSaveOutcome(this, m_context.translator(),
                        saveFileAs(this, file->fileName, file->content));
}

void MacroTab::importFromChooser() {
    // The button's state was set at the last refresh, so the condition is asked again at the
    // moment of use.
    if (!m_model->canImport())
        return;
    const QString path = chooseFileToOpen(this, MacroTabModel::importFilter());
    // An empty path means that the chooser was cancelled, and nothing is started.
    if (!path.isEmpty())
        m_context.work().start(m_model->importFile(path), lcMacros(), "importing macros");
}

} // namespace t3orb::ui
