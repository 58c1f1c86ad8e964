/*
 * Lays out a question panel: the title and close cross, the message, then a row of answers with a
 * stretch after Cancel. The answers end in the overridden accept() and reject(), which let QDialog
 * finish before they emit confirmed() or cancelled(), so a caller can use the dialog's result or
 * the signals. The setters for the title and the button texts also renew the accessible names,
 * which do not follow by themselves.
 */
#include "ConfirmDialog.h"

#include "Assets.h"
#include "Theme.h"
#include "ThemeSheets.h"

#include "i18n/Translator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
// A minimum size lets a longer translation widen the button. The accessible name is copied once,
// so whoever changes the text later must set it again.
void shapeButton(QPushButton *button) {
    button->setMinimumSize(112, 38);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(button->text());
}
} // namespace

ConfirmDialog::ConfirmDialog(Translator &translator, const QString &message, QWidget *parent,
                             const QString &title)
    : PanelDialog(parent) {
    setMinimumWidth(420);
    setMaximumWidth(520);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 16, 24);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    m_title = new QLabel(title.isEmpty() ? translator.t(QStringLiteral("tips")) : title, this);
    m_title->setStyleSheet(theme::dialogTitleStyle());
    m_title->setWordWrap(true);
    head->addWidget(m_title, 1);
    m_close = makeCloseButton(translator.t(QStringLiteral("cancel")));
    head->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(head);

    column->addSpacing(14);
    m_message = new QLabel(message, this);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(theme::dialogTextStyle());
    m_message->setContentsMargins(0, 0, 8, 0);
    column->addWidget(m_message);
    column->addSpacing(28);

    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(0, 0, 8, 0);
    m_buttons->setSpacing(12);
    m_cancel = new QPushButton(translator.t(QStringLiteral("cancel")), this);
    m_confirm = new QPushButton(translator.t(QStringLiteral("confirm")), this);
    m_confirm->setProperty("accent", true);
    // Enter confirms unless another push button has the focus.
    m_confirm->setDefault(true);
    for (QPushButton *button : {m_cancel, m_confirm})
        shapeButton(button);
    m_buttons->addWidget(m_cancel);
    m_buttons->addStretch(1);
    m_buttons->addWidget(m_confirm);
    connect(m_cancel, &QPushButton::clicked, this, &ConfirmDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &ConfirmDialog::accept);
    column->addLayout(m_buttons);
    setAccessibleName(m_title->text());
}

void ConfirmDialog::setTitle(const QString &title) {
    m_title->setText(title);
    setAccessibleName(title);
}

void ConfirmDialog::setMessage(const QString &message) {
    m_message->setText(message);
}

void ConfirmDialog::setConfirmText(const QString &text) {
    m_confirm->setText(text);
    m_confirm->setAccessibleName(text);
}

void ConfirmDialog::setCancelText(const QString &text) {
    m_cancel->setText(text);
    m_cancel->setAccessibleName(text);
}

QPushButton *ConfirmDialog::addButton(const QString &text) {
    auto *button = new QPushButton(text, this);
    shapeButton(button);
    // Inserting at the confirm button's index lands after the stretch, and later buttons go to the
    // right of earlier ones: adding A and then B gives Cancel, A, B, Confirm. No signal is
    // connected here.
    m_buttons->insertWidget(m_buttons->indexOf(m_confirm), button);
    return button;
}

void ConfirmDialog::setButtonWidth(int pixels) {
    // Reaches the buttons that exist now, so call it after addButton(). The close cross is a
    // QToolButton and keeps its size.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setMinimumWidth(0);
        button->setFixedWidth(pixels);
    }
}

void ConfirmDialog::accept() {
    // The dialog is hidden and its result set before the signal goes out, so a slot can open the
    // next dialog without this one in the way.
    QDialog::accept();
    emit confirmed();
}

void ConfirmDialog::reject() {
    // Escape comes here too.
    QDialog::reject();
    emit cancelled();
}

} // namespace t3orb::ui
