/*
 * Wires one shared model to the assignment panel and the mouse picture. The model's changed signal
 * runs refresh(), which has both views read its state again, and its notices come up as toasts.
 * Texts take a separate path: retranslate() runs once at construction and again on each language
 * change. Restoring all buttons goes through a confirmation dialog first, so a click in the
 * picture does not reach the model directly.
 */
#include "ButtonScreen.h"

#include "AssignmentPanel.h"
#include "ButtonPicture.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "keys/actions/ButtonScreenModel.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/Toast.h"

#include <QHBoxLayout>
#include <QShortcut>

namespace t3orb::ui {

// The panel and the picture take a reference to the model, so m_model has to stay declared above
// them in the header: members are initialised in that order.
ButtonScreen::ButtonScreen(DeviceContext &context, std::shared_ptr<Clock> clock, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_model(new ButtonScreenModel(context, std::move(clock), keys::hostOperatingSystem(), this)),
      m_panel(new AssignmentPanel(*m_model, this)), m_picture(new ButtonPicture(*m_model, this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_panel);
    row->addWidget(m_picture, 1);

    connect(m_model, &ButtonScreenModel::changed, this, &ButtonScreen::refresh);
    connect(m_model, &ButtonScreenModel::notice, this,
            [this](const Notice &notice) { Toast::show(this, notice); });
    connect(m_picture, &ButtonPicture::restoreAllClicked, this, &ButtonScreen::askRestoreAll);
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    // Undo fires only while the focus is inside this screen. KeyCaptureField claims Ctrl+Z for
    // itself, so there it captures a key instead.
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, m_model, &ButtonScreenModel::undo);
    connect(&context.translator(), &Translator::languageChanged, this, &ButtonScreen::retranslate);
    retranslate();
}

void ButtonScreen::retranslate() {
    m_panel->retranslate();
    m_picture->retranslate(m_context.t(QStringLiteral("restAllDefault")));
    // The dialog was given finished strings, so one that is open during a language change needs
    // them set again.
    if (m_confirm) {
        m_confirm->setTitle(m_context.t(QStringLiteral("tips")));
        m_confirm->setMessage(m_context.t(QStringLiteral("restAllDefaultComfirm")));
        m_confirm->setConfirmText(m_context.t(QStringLiteral("reset")));
        m_confirm->setCancelText(m_context.t(QStringLiteral("cancel")));
    }
}

void ButtonScreen::refresh() {
    m_panel->refresh();
    m_picture->refresh();
}

void ButtonScreen::askRestoreAll() {
    // A second click while the question shows opens no second dialog, and with every button at its
    // default there is nothing to ask.
    if (m_confirm || m_model->allAtDefault())
        return;
    m_confirm = new ConfirmDialog(m_context.translator(),
                                  m_context.t(QStringLiteral("restAllDefaultComfirm")), this,
                                  m_context.t(QStringLiteral("tips")));
    m_confirm->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm->setConfirmText(m_context.t(QStringLiteral("reset")));
    m_confirm->setCancelText(m_context.t(QStringLiteral("cancel")));
    connect(m_confirm, &ConfirmDialog::confirmed, m_model, &ButtonScreenModel::restoreAll);
    // The dialog deletes itself on closing. Clearing the pointer keeps retranslate() off a dead
    // object and lets the next click ask again.
    connect(m_confirm, &QObject::destroyed, this, [this] { m_confirm = nullptr; });
    m_confirm->open();
}

} // namespace t3orb::ui
