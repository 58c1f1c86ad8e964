/*
 * Builds the form in the constructor from the given fields and reads it back in fields() when the
 * user confirms. Each number field passes typed text through a rule function, which decides what
 * may stay; text set by code skips that rule. A direction is kept as the chosen index of its radio
 * group, 0 for right or down and 1 for left or up, and both the constructor and fields() rely on
 * that order. Cancel rejects the dialog without reporting anything.
 */
#include "MoveDialog.h"

#include "i18n/Translator.h"
#include "widgets/RadioGroup.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {

// Makes a field that corrects itself: keep takes the whole text after each user edit and returns
// what may remain. The amounts and the delay share this code and differ only in the function
// passed.
QLineEdit *numberField(QWidget *parent, const QString &accessibleName,
                       QString (*keep)(const QString &)) {
    auto *field = new QLineEdit(parent);
    field->setFixedSize(96, 36);
    field->setAccessibleName(accessibleName);
    field->setStyleSheet(theme::moveFieldStyle());
    // textEdited fires for user edits but not for setText, so writing the corrected text back does
    // not run this handler again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field, keep](const QString &text) {
        const QString kept = keep(text);
        // Text that is already acceptable is left alone, since setText would move the caret to the
        // end and disturb an edit in the middle.
        if (kept != text)
            field->setText(kept);
    });
    return field;
}

QLabel *caption(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(theme::dialogTextStyle());
    return label;
}

// Restores the delay's default when the field is left empty.
class DelayDefault : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::FocusOut) {
            // The cast holds only because the constructor installs this filter on a QLineEdit; the
            // watched object must stay one.
            auto *field = static_cast<QLineEdit *>(watched);
            if (field->text().isEmpty())
                field->setText(QString::number(DefaultMoveDelay));
        }
        // Never consumes the event, so the field still does its own focus-out handling.
        return false;
    }
};

} // namespace

MoveDialog::MoveDialog(Translator &translator, const MoveFields &fields, QWidget *parent)
    : PanelDialog(parent) {
    setMinimumWidth(460);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 16, 24);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    auto *title = new QLabel(translator.t(QStringLiteral("insertMouseMove")), this);
    title->setStyleSheet(theme::dialogTitleStyle());
    head->addWidget(title, 1);
    head->addWidget(makeCloseButton(translator.t(QStringLiteral("cancel"))), 0, Qt::AlignTop);
    column->addLayout(head);
    column->addSpacing(20);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 8, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    grid->setColumnStretch(0, 1);

    m_x = numberField(this, translator.t(QStringLiteral("moveX")), &amountFieldText);
    m_x->setText(QString::number(fields.x));
    m_left = new RadioGroup(this);
    m_left->setChoices(
        {translator.t(QStringLiteral("right")), translator.t(QStringLiteral("left"))});
    // Index 1 is the second choice, left, so the order in setChoices must stay as it is; fields()
    // compares with the same index.
    m_left->setChosen(fields.left ? 1 : 0);
    // The group reports a pick and the choice is set through this connection; m_up is wired the
    // same way.
    connect(m_left, &RadioGroup::picked, m_left, &RadioGroup::setChosen);
    grid->addWidget(caption(translator.t(QStringLiteral("moveX")), this), 0, 0);
    grid->addWidget(m_x, 0, 1);
    grid->addWidget(m_left, 0, 2);

    m_y = numberField(this, translator.t(QStringLiteral("moveY")), &amountFieldText);
    m_y->setText(QString::number(fields.y));
    m_up = new RadioGroup(this);
    m_up->setChoices({translator.t(QStringLiteral("down")), translator.t(QStringLiteral("up"))});
    m_up->setChosen(fields.up ? 1 : 0);
    connect(m_up, &RadioGroup::picked, m_up, &RadioGroup::setChosen);
    grid->addWidget(caption(translator.t(QStringLiteral("moveY")), this), 1, 0);
    grid->addWidget(m_y, 1, 1);
    grid->addWidget(m_up, 1, 2);

    m_delay = numberField(this, translator.t(QStringLiteral("delayMs")), &delayFieldText);
    m_delay->setPlaceholderText(QString::number(DefaultMoveDelay));
    m_delay->setText(fields.delay);
    // The field is the filter's parent, so the two are destroyed together.
    m_delay->installEventFilter(new DelayDefault(m_delay));
    grid->addWidget(caption(translator.t(QStringLiteral("delayMs")), this), 2, 0);
    grid->addWidget(m_delay, 2, 1);
    column->addLayout(grid);
    column->addSpacing(28);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 8, 0);
    buttons->setSpacing(12);
    auto *cancel = new QPushButton(translator.t(QStringLiteral("cancel")), this);
    m_confirm = new QPushButton(translator.t(QStringLiteral("confirm")), this);
    m_confirm->setProperty("accent", true);
    m_confirm->setDefault(true);
    for (QPushButton *button : {cancel, m_confirm}) {
        button->setMinimumSize(112, 38);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(button->text());
    }
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &MoveDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // Reports before accept(), so a directly connected receiver gets the values before the
        // dialog closes. The this-> is needed because the constructor's parameter has the same
        // name as the method.
        emit confirmedMove(this->fields());
        accept();
    });
    setAccessibleName(title->text());
}

MoveFields MoveDialog::fields() const {
    MoveFields f;
    f.x = m_x->text().toInt(); // empty counts as 0
    f.left = m_left->chosen() == 1;
    f.y = m_y->text().toInt();
    f.up = m_up->chosen() == 1;
    // The delay stays text, unlike the amounts, so an empty field is passed on as an empty string
    // rather than 0.
    f.delay = m_delay->text();
    return f;
}

} // namespace t3orb::ui
