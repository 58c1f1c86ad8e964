/*
 * Edits the programs of one profile, together with the follow switch and the return profile, which
 * are not tied to that profile. There is no OK step: each action goes to the model at once, and a
 * refused change is told in the error line. The controls hold no state of their own that counts;
 * refresh() rebuilds them from the model, both after the dialog's own switches and when the store
 * signals a change. It must therefore fill the controls without setting off their handlers again.
 */
#include "ProfileProgramsDialog.h"

#include "context/DeviceContext.h"
#include "foreground/ForegroundSource.h"
#include "i18n/Translator.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "profiles/actions/ProfileProgramsModel.h"
#include "widgets/FileDialogs.h"
#include "widgets/ThemeSheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace t3orb::ui {

namespace {
constexpr int Width = 480;
constexpr int ListHeight = 132;
} // namespace

ProfileProgramsDialog::ProfileProgramsDialog(DeviceContext &context, int index, QWidget *parent)
    : PanelDialog(parent), m_context(context),
      m_model(std::make_unique<ProfileProgramsModel>(context)), m_index(index) {
    Translator &tr = context.translator();
    // value() gives an empty string for a position outside the list, where plain indexing would be
    // invalid.
    const QString profile = tr.t(profileNames(context.profile().profiles()).value(index));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 16, 24);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    const QString title = tr.t(QStringLiteral("profilePrograms"));
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setStyleSheet(theme::dialogTitleStyle());
    head->addWidget(titleLabel, 1);
    head->addWidget(makeCloseButton(tr.t(QStringLiteral("cancel"))), 0, Qt::AlignTop);
    column->addLayout(head);
    column->addSpacing(14);

    auto *lead = new QLabel(
        tr.t(QStringLiteral("profileProgramsLead"), {{QStringLiteral("profile"), profile}}), this);
    lead->setWordWrap(true);
    lead->setStyleSheet(theme::dialogTextStyle());
    column->addWidget(lead);
    column->addSpacing(12);

    m_list = new QListWidget(this);
    m_list->setFixedHeight(ListHeight);
    m_list->setAccessibleName(tr.t(QStringLiteral("profilePrograms")));
    m_list->setStyleSheet(theme::programListStyle());
    column->addWidget(m_list);
    // The empty list says so in its middle.
    m_empty = new QLabel(tr.t(QStringLiteral("noPrograms")), m_list->viewport());
    m_empty->setStyleSheet(theme::noteStyle());
    m_empty->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(m_list->viewport()))->addWidget(m_empty);
    column->addSpacing(10);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_addRunning = new QPushButton(tr.t(QStringLiteral("addRunningProgram")), this);
    m_addFile = new QPushButton(tr.t(QStringLiteral("addProgramFile")), this);
    m_remove = new QPushButton(tr.t(QStringLiteral("delete")), this);
    for (QPushButton *button : {m_addRunning, m_addFile, m_remove}) {
        button->setMinimumHeight(34);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(button->text());
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Long button texts (German, Russian …) widen the dialog rather than being cut.
    const QMargins margins = column->contentsMargins();
    // Takes the larger of the two widths. With margins of 24 and 16, buttons 400 wide need 440, so
    // the dialog stays at 480; buttons 500 wide make it 540. This has to come after all three
    // buttons are in the row.
    setFixedWidth(std::max(Width, buttons->sizeHint().width() + margins.left() + margins.right()));

    m_error = new QLabel(this);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(theme::fieldErrorStyle());
    // The dialog keeps one size while it is open (a frameless window that grows may be placed
    // anew by the window manager): the message has room for two lines from the start.
    m_error->ensurePolished();
    // Two text lines plus 6 pixels: a line spacing of 18 gives 42. The label is polished first so
    // that the font of its style sheet is the one measured.
    m_error->setFixedHeight(2 * m_error->fontMetrics().lineSpacing() + 6);
    QSizePolicy keepRoom = m_error->sizePolicy();
    // Keeps the place of the error line while it is hidden, so showing a message does not push the
    // controls below it down.
    keepRoom.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(keepRoom);
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(6);

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(theme::ruleStyle());
    column->addWidget(rule);
    column->addSpacing(14);

    m_follow = new QCheckBox(tr.t(QStringLiteral("followPrograms")), this);
    m_follow->setAccessibleName(m_follow->text());
    m_follow->setStyleSheet(theme::panelCheckBoxStyle());
    column->addWidget(m_follow);
    if (!ProfileProgramsModel::frontWindowKnown()) {
        column->addSpacing(6);
        auto *note = new QLabel(tr.t(QStringLiteral("followWhileRunningNote")), this);
        note->setWordWrap(true);
        note->setStyleSheet(theme::noteStyle());
        column->addWidget(note);
    }
    column->addSpacing(12);

    auto *returnLabel = new QLabel(tr.t(QStringLiteral("returnProfileLabel")), this);
    returnLabel->setStyleSheet(theme::fieldLabelStyle());
    column->addWidget(returnLabel);
    column->addSpacing(6);
    m_return = new QComboBox(this);
    m_return->setMinimumHeight(36);
    m_return->setStyleSheet(theme::panelComboStyle());
    m_return->setAccessibleName(returnLabel->text());
    returnLabel->setBuddy(m_return);
    column->addWidget(m_return);

    setAccessibleName(title);
    // Delete acts on the current program, as the Delete key does.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_remove->setEnabled(row >= 0); });
    connect(m_remove, &QPushButton::clicked, this, &ProfileProgramsDialog::removeSelected);
    // Delete in the list removes the chosen program, as the button does.
    auto *removeKey =
        new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut);
    // The shortcut is bound to the list widget alone, so Delete pressed while another control has
    // the focus removes nothing.
    connect(removeKey, &QShortcut::activated, this, &ProfileProgramsDialog::removeSelected);
    connect(m_addRunning, &QPushButton::clicked, this, &ProfileProgramsDialog::chooseRunning);
    connect(m_addFile, &QPushButton::clicked, this, &ProfileProgramsDialog::chooseFile);
    // A refused change leaves the box ticked differently from the store; the refresh afterwards
    // puts it back to what is stored.
    connect(m_follow, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_model->setFollowing(on))
            tell(m_context.t(QStringLiteral("notSavedText")));
        refresh();
    });
    // activated is sent for a person's choice and not when code sets the index, so refilling the
    // box does not store anything. Entry 0 stands for no fixed profile; the others carry their
    // profile index as data, so entry 3 gives profile 2.
    connect(m_return, &QComboBox::activated, this, [this](int choice) {
        const std::optional<int> index =
            choice <= 0 ? std::nullopt : std::optional<int>(m_return->itemData(choice).toInt());
        if (!m_model->setReturnProfile(index))
            tell(m_context.t(QStringLiteral("notSavedText")));
        // Shows the stored choice again, which matters when the new one was refused.
        refresh();
    });
    // The list shows what the store holds now, whoever changed it.
    connect(&context.profile(), &ProfileStore::profilesChanged, this,
            &ProfileProgramsDialog::refresh);
    connect(&context.profile(), &ProfileStore::followProgramsChanged, this,
            &ProfileProgramsDialog::refresh);
    // The first fill; until here the list and the return box are empty.
    refresh();
    m_addRunning->setFocus();
}

// Defined where ProfileProgramsModel is a full type, as its unique_ptr needs to delete it.
ProfileProgramsDialog::~ProfileProgramsDialog() = default;

QString ProfileProgramsDialog::shownError() const {
    return m_error->isHidden() ? QString() : m_error->text();
}

// Rebuilds the list, the switch and the return box from stored values. The selected program is
// remembered by its text, because clearing the list destroys the items and rows may shift. If that
// program is gone, no row is selected.
void ProfileProgramsDialog::refresh() {
    const QString selected = m_list->currentItem() ? m_list->currentItem()->text() : QString();
    const QStringList programs = m_model->programs(m_index);
    m_list->clear();
    m_list->addItems(programs);
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text() == selected)
            m_list->setCurrentRow(row);
    }
    m_empty->setVisible(programs.isEmpty());
    // Set directly as well as through currentRowChanged, so the button is right even if the
    // rebuild sent no such signal.
    m_remove->setEnabled(m_list->currentRow() >= 0);
    {
        // Without the blocker, setChecked() would send toggled, whose handler stores the value and
        // calls refresh() again. The braces end the block as soon as the box is set.
        const QSignalBlocker quiet(m_follow);
        m_follow->setChecked(m_model->following());
    }
    // Emptying and refilling the box changes its index several times; listeners are spared these
    // steps until the method ends.
    const QSignalBlocker quiet(m_return);
    m_return->clear();
    m_return->addItem(m_context.t(QStringLiteral("returnLastByHand")));
    const QStringList names = profileNames(m_context.profile().profiles());
    // The index is stored with each entry because positions are shifted by one: profile 0 is entry
    // 1, after the entry for no fixed profile.
    for (int i = 0; i < names.size(); ++i)
        m_return->addItem(m_context.t(names[i]), i);
    const std::optional<int> chosen = m_model->returnProfile();
    // The same shift in the other direction: profile 2 selects entry 3, and no chosen profile
    // selects entry 0.
    m_return->setCurrentIndex(chosen ? *chosen + 1 : 0);
}

// An empty text hides the line, which is how a message from an earlier action goes away.
void ProfileProgramsDialog::tell(const QString &text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Does not touch the list; a program that was added appears when the store's signal leads to
// refresh().
void ProfileProgramsDialog::addProgram(const QString &pathOrName) {
    const auto result = m_model->add(m_index, pathOrName);
    tell(m_model->outcomeText(result, pathOrName));
}

void ProfileProgramsDialog::removeSelected() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // The text is copied before the removal, since a refresh set off by it destroys the item.
    const QString program = m_list->item(row)->text();
    tell(m_model->outcomeText(m_model->remove(m_index, program), program));
    // Selects the program that moved into the freed row, so Delete can be pressed repeatedly.
    // After removing row 2 of three, two rows are left and min(2, 1) picks row 1; after removing
    // the only one, min(0, -1) gives -1, no selection.
    m_list->setCurrentRow(std::min(row, m_list->count() - 1));
    m_list->setFocus();
}

// Lists the running programs at the moment of the click. popup() returns before a choice is made,
// so each entry holds its own copy of the program's name, and the menu deletes itself when closed.
void ProfileProgramsDialog::chooseRunning() {
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(theme::profileMenuStyle());
    const QStringList running = runningPrograms();
    for (const QString &program : running)
        menu->addAction(program, this, [this, program] { addProgram(program); });
    // A disabled entry takes the place of an empty menu, so the click still gets a visible answer.
    if (running.isEmpty())
        menu->addAction(m_context.t(QStringLiteral("noPrograms")))->setEnabled(false);
    // Opens 4 pixels below the button: at a height of 34, the menu starts at y = 38 from its top,
    // converted to screen coordinates.
    menu->popup(m_addRunning->mapToGlobal(QPoint(0, m_addRunning->height() + 4)));
}

// An empty path means nothing was chosen, and it is dropped here so that it does not show up as an
// error about a missing name.
void ProfileProgramsDialog::chooseFile() {
    const QString path = chooseFileToOpen(this, QString());
    if (!path.isEmpty())
        addProgram(path);
}

} // namespace t3orb::ui
