/*
 * Draws the profile column and turns clicks, menu requests and dropped files into calls on the
 * panel's model. Display runs one way: the model's changed signal leads to refresh(), which
 * matches the row widgets to the model's rows and fills them anew, so the actions do not edit rows
 * themselves. Rows report their position in the list, which the handlers use as the profile index.
 * Create, rename, delete and program choices go through dialogs kept by keepDialog(), which holds
 * one at a time, and results are told as toasts.
 */
#include "ProfilePanel.h"

#include "ProfileNameDialog.h"
#include "ProfileProgramsDialog.h"
#include "ProfileRow.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfilesLogging.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/FileDialogs.h"
#include "widgets/TabOrder.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"
#include "widgets/Toast.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {

constexpr int TitleHeight = 60;
constexpr int DividerWidth = 200;
// Notices about the list start below the top bar.
constexpr int NoticeTop = 60;

// The green dot before the mouse's name.
class StatusDot : public QWidget {
public:
    explicit StatusDot(QWidget *parent) : QWidget(parent) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::Online);
        painter.drawEllipse(rect());
    }
};

// Serves both the drag check and the drop, so the two agree on what counts. Files are picked by
// their ending alone, in any letter case; their content is not looked at here. Null data or data
// without URLs gives an empty list.
QStringList localJsonFiles(const QMimeData *data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // The same files the chooser offers.
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

ProfilePanel::ProfilePanel(DeviceContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_model(std::make_unique<ProfilePanelModel>(context)) {
    setObjectName(QStringLiteral("profilePanel"));
    setFixedWidth(Width);
    // Qt sends drag and drop events only to widgets that accept drops; without this the two
    // handlers at the end would not run.
    setAcceptDrops(true);
    setStyleSheet(theme::clearLabelsStyle());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0); // the right border
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(24, 0, 16, 0);
    titleRow->setSpacing(10);
    titleRow->addWidget(new StatusDot(this), 0, Qt::AlignVCenter);
    m_title = new QLabel(this);
    m_title->setStyleSheet(theme::textStyle(20, theme::Text, 700));
    titleRow->addWidget(m_title, 1, Qt::AlignVCenter);
    auto *titleBox = new QWidget(this);
    titleBox->setFixedHeight(TitleHeight);
    titleBox->setLayout(titleRow);
    titleBox->setStyleSheet(theme::clearStyle());
    column->addWidget(titleBox);

    auto *divider = new QFrame(this);
    divider->setFixedSize(DividerWidth, 1);
    divider->setStyleSheet(theme::titleDividerStyle());
    column->addWidget(divider, 0, Qt::AlignHCenter);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(20, 18, 20, 14);
    actions->setSpacing(10);
    m_create = new QPushButton(this);
    m_create->setProperty("accent", true);
    m_import = new QPushButton(this);
    for (QPushButton *button : {m_create, m_import}) {
        button->setFixedSize(96, 34);
        button->setCursor(Qt::PointingHandCursor);
        actions->addWidget(button);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    connect(m_create, &QPushButton::clicked, this, &ProfilePanel::openCreateDialog);
    connect(m_import, &QPushButton::clicked, this, &ProfilePanel::importFromChooser);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(theme::clearScrollAreaStyle());
    // Tab goes to the rows themselves (the list scrolls to each), not to a nameless list.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *listBox = new QWidget(scroll);
    m_list = new QVBoxLayout(listBox);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // The stretch stays last and pushes the rows to the top; refresh() inserts each new row in
    // front of it.
    m_list->addStretch(1);
    scroll->setWidget(listBox);
    column->addWidget(scroll, 1);

    connect(m_model.get(), &ProfilePanelModel::changed, this, &ProfilePanel::refresh);
    connect(&context.translator(), &Translator::languageChanged, this, &ProfilePanel::retranslate);
    // Gives the buttons their first texts and, through refresh(), builds the first rows.
    retranslate();
}

// Defined here rather than in the header, where ProfilePanelModel is only declared: the unique_ptr
// needs the full type to delete it.
ProfilePanel::~ProfilePanel() = default;

// Existing rows change their own texts, and refresh() then fetches the title and names again, as
// these may depend on the language too.
void ProfilePanel::retranslate() {
    Translator &translator = m_context.translator();
    m_create->setText(translator.t(QStringLiteral("createConfig")));
    m_import->setText(translator.t(QStringLiteral("import")));
    m_create->setAccessibleName(m_create->text());
    m_import->setAccessibleName(m_import->text());
    for (ProfileRow *row : std::as_const(m_rows))
        row->retranslate();
    refresh();
}

// Keeps row widgets instead of rebuilding them, so widget i stands for profile i throughout.
// Surplus widgets go from the end: when profile 1 of four is deleted, the widget at position 3 is
// removed and the ones at 1 and 2 take over the profiles that moved up.
void ProfilePanel::refresh() {
    m_title->setText(m_model->title());
    setAccessibleName(m_model->title());
    m_create->setEnabled(m_model->canAdd());
    m_import->setEnabled(m_model->canAdd());

    const auto &rows = m_model->rows();
    while (m_rows.size() > rows.size())
        delete m_rows.takeLast();
    // A new row's index is the number of rows before it: with 3 widgets and 5 profiles, the loop
    // makes rows 3 and 4.
    while (m_rows.size() < rows.size()) {
        auto *row = new ProfileRow(int(m_rows.size()), m_context.translator(), this);
        connect(row, &ProfileRow::clicked, this, &ProfilePanel::switchTo);
        connect(row, &ProfileRow::renameRequested, this, &ProfilePanel::openRenameDialog);
        connect(row, &ProfileRow::exportRequested, this, &ProfilePanel::exportProfile);
        connect(row, &ProfileRow::programsRequested, this, &ProfilePanel::openProgramsDialog);
        connect(row, &ProfileRow::deleteRequested, this, &ProfilePanel::askDelete);
        connect(row, &ProfileRow::focusMoveRequested, this, &ProfilePanel::moveFocus);
        // Inserted before being appended to m_rows, so the size is still this row's own position,
        // just ahead of the stretch.
        m_list->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
    }
    // Rows made now would come last in the window's Tab order: they follow Import, as on screen.
    placeTabOrderAfter(m_import, m_list->parentWidget());
    // Runs over old and new rows alike, since a change may have moved any name, active mark or
    // permission.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto &row = rows[i];
        m_rows[i]->showProfile(row.name, row.active, m_model->busy(), row.canRename, row.canDelete);
    }
}

// Qt also sends this when a minimized window is restored, so the model's show() can be called many
// times in the panel's life.
void ProfilePanel::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_model->show();
}

void ProfilePanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::Page);
    // The right border takes the last pixel column, x = 249 at a width of 250; the layout's right
    // margin of 1 keeps child widgets from covering it.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), theme::TopBarBorder);
}

// Starts the switch as work of the context and returns without waiting for it; the rows follow
// when the model reports a change.
void ProfilePanel::switchTo(int index) {
    m_context.work().start(m_model->switchTo(index), lcProfiles(), "switching the profile");
}

// Does not wrap around: one step up from row 0 gives -1, which is ignored, as is a step past the
// last row.
void ProfilePanel::moveFocus(int index, int steps) {
    const qsizetype target = index + steps;
    if (target >= 0 && target < m_rows.size())
        m_rows[target]->setFocus(Qt::TabFocusReason);
}

void ProfilePanel::notify(const Notice &notice, bool belowTopBar) {
    Toast *toast = Toast::show(this, notice);
    // The result is checked because there may be no toast to move.
    if (toast && belowTopBar)
        toast->setTopMargin(NoticeTop);
}

// Replaces whatever dialog is open. The old one is closed before m_dialog is overwritten, as
// nothing else here could reach it afterwards. Dialogs delete themselves on close, and the
// QPointer then turns null by itself. open() returns at once, so callers must connect their
// signals before calling this.
void ProfilePanel::keepDialog(QDialog *dialog) {
    if (m_dialog)
        m_dialog->close();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    dialog->open();
}

void ProfilePanel::openCreateDialog() {
    // The disabled button already prevents this by mouse, but the method is public and can be
    // called directly.
    if (!m_model->canAdd())
        return;
    auto *dialog = new ProfileNameDialog(ProfileNameDialog::Mode::Create, *m_model,
                                         m_context.translator(), -1, this);
    connect(dialog, &ProfileNameDialog::operationRan, this, [this] {
        notify({Notice::Kind::Success, m_context.t(QStringLiteral("createSuccess")), 3000, {}},
               true);
    });
    keepDialog(dialog);
}

void ProfilePanel::openRenameDialog(int index) {
    // The range is tested first, so rows()[index] is only read for a position that exists.
    if (index < 0 || index >= m_model->rows().size() || !m_model->rows()[index].canRename)
        return;
    auto *dialog = new ProfileNameDialog(ProfileNameDialog::Mode::Rename, *m_model,
                                         m_context.translator(), index, this);
    connect(dialog, &ProfileNameDialog::operationRan, this, [this] {
        notify({Notice::Kind::Success, m_context.t(QStringLiteral("succeededRename")), 2000, {}},
               false);
    });
    keepDialog(dialog);
}

void ProfilePanel::openProgramsDialog(int index) {
    if (index < 0 || index >= m_model->rows().size())
        return;
    keepDialog(new ProfileProgramsDialog(m_context, index, this));
}

void ProfilePanel::askDelete(int index) {
    if (!m_model->deletable(index))
        return;
    // The active profile can pass deletable() and still must not go: the person gets an
    // explanation instead of a confirmation.
    if (m_model->rows()[index].active) {
        notify({Notice::Kind::Error, m_context.t(QStringLiteral("noAllowDel")), 2000, {}}, true);
        return;
    }
    // The message is rich text, so the profile name and the translations are escaped: a profile
    // called <b> is shown as typed instead of turning the text bold. All four values go into a
    // single arg() call, which fills the places in one pass; with chained calls, a name containing
    // %4 would itself be filled in.
    const QString message =
        QStringLiteral("%1 <b style=\"font-size: 16px; color: %2;\">%3</b>%4")
            .arg(m_context.t(QStringLiteral("sureDelPre")).toHtmlEscaped(), theme::Text.name(),
                 m_model->rows()[index].name.toHtmlEscaped(),
                 m_context.t(QStringLiteral("sureDelAfter")).toHtmlEscaped());
    auto *dialog = new ConfirmDialog(m_context.translator(), message, this,
                                     m_context.t(QStringLiteral("delConfigFile")));
    dialog->setConfirmText(m_context.t(QStringLiteral("delete")));
    dialog->setButtonWidth(ConfirmDialog::DeleteButtonWidth);
    // The row to delete is the profile of that name now; the list may have moved meanwhile.
    const QString stored = m_model->storedName(index);
    connect(dialog, &ConfirmDialog::confirmed, this, [this, index, stored] {
        if (m_model->storedName(index) != stored)
            return;
        // Success is announced only when the model reports a deletion; other outcomes end without
        // a toast.
        if (m_model->remove(index) == ProfilePanelModel::DeleteOutcome::Deleted)
            notify({Notice::Kind::Success, m_context.t(QStringLiteral("deleteSuccess")), 2000, {}},
                   false);
    });
    keepDialog(dialog);
}

// No file from the model means nothing to save. Otherwise each outcome of the save dialog goes to
// showSaveOutcome(), which decides what to tell.
void ProfilePanel::exportProfile(int index) {
    const auto file = m_model->exportFile(index);
    if (!file)
        return;
    const SaveOutcome outcome = saveFileAs(this, file->suggestedFileName, file->content);
    showSaveOutcome(this, m_context.translator(), outcome);
}

void ProfilePanel::importFromChooser() {
    if (!m_model->canAdd())
        return;
    const QString path = chooseFileToOpen(this, QStringLiteral("JSON (*.json)"));
    // An empty path means that no file was chosen.
    if (!path.isEmpty())
        importFiles({path});
}

// Files are imported one by one in the given order, each with its own notice, so a failed file
// does not stop the ones after it. A notice without a text key is skipped silently.
void ProfilePanel::importFiles(const QStringList &paths) {
    for (const QString &path : paths) {
        const ProfileImportNotice notice = profileImportNotice(m_model->importFile(path));
        if (notice.textKey.isEmpty())
            continue;
        notify({notice.success ? Notice::Kind::Success : Notice::Kind::Error,
                m_context.t(notice.textKey), 3000,
                notice.titleKey.isEmpty() ? QString() : m_context.t(notice.titleKey)},
               true);
    }
}

void ProfilePanel::dragEnterEvent(QDragEnterEvent *event) {
    // Leaving the event unaccepted tells the drag source that nothing can be dropped here.
    if (m_model->canAdd() && !localJsonFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Asks canAdd() again, since the list may have changed while the file was being dragged. Of a
// mixed drop such as a.json and b.txt, only a.json is imported.
void ProfilePanel::dropEvent(QDropEvent *event) {
    const QStringList paths = localJsonFiles(event->mimeData());
    if (paths.isEmpty() || !m_model->canAdd())
        return;
    event->acceptProposedAction();
    importFiles(paths);
}

} // namespace t3orb::ui
