/*
 * Names a new profile or renames an existing one through a framed text field with a counter, a
 * clear button and an error line. Every text change leads to check(), which asks the model for a
 * notice and sets the error line, the counter, the clear button and OK from it. Two members carry
 * state between events: the latest notice, and a flag that lets the create mode show its error,
 * set on focus loss and dropped at the next change. Confirming checks once more, runs the model's
 * operation and closes the dialog only if that succeeded.
 */
#include "ProfileNameDialog.h"

#include "i18n/Translator.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "widgets/Assets.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace t3orb::ui {

namespace {
constexpr int Width = 440;
} // namespace

ProfileNameDialog::ProfileNameDialog(Mode mode, ProfilePanelModel &model, Translator &translator,
                                     int index, QWidget *parent)
    : PanelDialog(parent), m_mode(mode), m_model(model), m_translator(translator), m_index(index) {
    setFixedWidth(Width);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 16, 24);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    const QString title = mode == Mode::Create ? translator.t(QStringLiteral("createConfig"))
                                               : translator.t(QStringLiteral("rename"));
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setStyleSheet(theme::dialogTitleStyle());
    head->addWidget(titleLabel, 1);
    auto *close = makeCloseButton(translator.t(QStringLiteral("cancel")));
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addSpacing(14);

    const QString lead = mode == Mode::Create ? translator.t(QStringLiteral("createConfigTip"))
                                              : translator.t(QStringLiteral("enterConfigName"));
    auto *leadLabel = new QLabel(lead, this);
    leadLabel->setWordWrap(true);
    leadLabel->setStyleSheet(theme::dialogTextStyle());
    column->addWidget(leadLabel);
    column->addSpacing(12);

    // The field, its clear button and its counter sit in one framed box.
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("nameBox"));
    box->setFixedHeight(40);
    box->setStyleSheet(theme::nameBoxStyle());
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 0, 18, 0);
    boxRow->setSpacing(6);
    m_field = new QLineEdit(box);
    m_field->setMaxLength(ProfileNameMaxLength);
    m_field->setPlaceholderText(translator.t(QStringLiteral("enterConfigName")));
    m_field->setAccessibleName(translator.t(QStringLiteral("enterConfigName")));
    m_field->setFrame(false);
    m_field->setStyleSheet(theme::bareFieldStyle());
    // The filter lets the dialog see the field lose its focus, which is what releases the error in
    // create mode.
    m_field->installEventFilter(this);
    boxRow->addWidget(m_field, 1);
    m_clear = new QToolButton(box);
    m_clear->setIcon(assets::icon(QStringLiteral("svgs/close.svg")));
    m_clear->setIconSize(QSize(12, 12));
    m_clear->setFixedSize(20, 20);
    m_clear->setCursor(Qt::PointingHandCursor);
    // Without a focus of its own, the button leaves the focus in the field when clicked, so
    // clearing a name does not count as leaving the field.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setAccessibleName(translator.t(QStringLiteral("clear")));
    m_clear->setStyleSheet(theme::nameClearStyle());
    connect(m_clear, &QToolButton::clicked, m_field, [this] {
        m_field->clear();
        m_field->setFocus();
    });
    boxRow->addWidget(m_clear);
    m_counter = new QLabel(box);
    m_counter->setStyleSheet(theme::counterStyle());
    boxRow->addWidget(m_counter);
    column->addWidget(box);

    m_error = new QLabel(this);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(theme::fieldErrorStyle());
    column->addWidget(m_error);
    // The error label spans the column inside its margins: 440 - 24 - 16 = 400 pixels. Measuring
    // at another width would reserve the wrong number of lines.
    keepRoomForErrors(Width - column->contentsMargins().left() - column->contentsMargins().right());
    column->addSpacing(24);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 8, 0);
    buttons->setSpacing(12);
    auto *cancel = new QPushButton(translator.t(QStringLiteral("cancel")), this);
    m_ok = new QPushButton(translator.t(QStringLiteral("ok")), this);
    m_ok->setProperty("accent", true);
    m_ok->setDefault(true);
    for (QPushButton *button : {cancel, m_ok}) {
        button->setMinimumSize(112, 38);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(button->text());
    }
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_ok);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &ProfileNameDialog::confirm);
    // The flag is dropped before the check, so a create dialog hides its error as soon as the
    // person types again.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_errorAllowed = false;
        check();
    });

    setAccessibleName(title);
    // The text goes in after the connection above, and a name too long for the field is cut to its
    // maximum length.
    if (mode == Mode::Rename)
        m_field->setText(model.storedName(index));
    // Needed when no text was set: an untouched field sends no textChanged, and the counter, clear
    // button and OK would keep their initial look.
    check();
    m_field->setFocus();
}

// The dialog keeps one size while it is open: a frameless top-level window that grows may be
// placed anew by the window manager, in the screen's top-left corner. The error line has room for
// the longest error from the start and is empty while there is none.
void ProfileNameDialog::keepRoomForErrors(int width) {
    int height = 0;
    // Each notice that can appear in the line must be listed here, or a longer text could be cut
    // off by the fixed height.
    for (const ProfileNameNotice notice :
         {ProfileNameNotice::Empty, ProfileNameNotice::Length, ProfileNameNotice::SpecialCharacter,
          ProfileNameNotice::NameTaken, ProfileNameNotice::NameTakenByOther}) {
        m_error->setText(profileNameNoticeText(notice, m_translator));
        const int needed = m_error->heightForWidth(width);
        height = std::max(height, needed > 0 ? needed : m_error->sizeHint().height());
    }
    m_error->clear();
    m_error->setFixedHeight(height);
    QSizePolicy policy = m_error->sizePolicy();
    // A hidden widget normally gives up its place in the layout; this keeps the reserved height
    // while there is no error.
    policy.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(policy);
}

// Asks isHidden() rather than isVisible(), so the answer depends on the label's own state and also
// holds before the dialog is on screen.
QString ProfileNameDialog::shownError() const {
    return m_error->isHidden() ? QString() : m_error->text();
}

QString ProfileNameDialog::counterText() const {
    return m_counter->text();
}

void ProfileNameDialog::check() {
    const QString name = m_field->text();
    // Kept in a member because eventFilter() reads it later to decide whether there is an error to
    // reveal.
    m_notice =
        m_mode == Mode::Create ? m_model.createNotice(name) : m_model.renameNotice(m_index, name);
    const bool showError =
        m_notice != ProfileNameNotice::None && (m_mode == Mode::Rename || m_errorAllowed);
    m_error->setText(showError ? profileNameNoticeText(m_notice, m_translator) : QString());
    m_error->setHidden(!showError);
    m_counter->setText(QStringLiteral("%1 / %2").arg(name.size()).arg(ProfileNameMaxLength));
    m_clear->setVisible(!name.isEmpty());
    // An empty name keeps OK off whatever the notice says, so create mode can stay silent about it
    // and still not be confirmed.
    m_ok->setEnabled(!name.isEmpty() && m_notice == ProfileNameNotice::None);
}

// Checks again first, since the profiles may have changed after the last keystroke; OK's enabled
// state then serves as the verdict. If the model refuses the operation, the dialog stays open with
// the text in place.
void ProfileNameDialog::confirm() {
    check();
    if (!m_ok->isEnabled())
        return;
    const QString name = m_field->text();
    const bool ran = m_mode == Mode::Create ? m_model.create(name) : m_model.rename(m_index, name);
    if (!ran)
        return;
    // Sent before accept(), so listeners run while the dialog is still open.
    emit operationRan();
    accept();
}

// Only observes: the event is passed on in every case, so the field still handles its own focus
// loss. Once the error is allowed, further focus losses do nothing until a text change resets the
// flag.
bool ProfileNameDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field && event->type() == QEvent::FocusOut &&
        m_notice != ProfileNameNotice::None && !m_errorAllowed) {
        m_errorAllowed = true;
        check();
    }
    return PanelDialog::eventFilter(watched, event);
}

} // namespace t3orb::ui
