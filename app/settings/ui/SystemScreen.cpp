/*
 * Connects the system model to two rows, a hint label and two dialogs. Each change of the model
 * leads to refresh, which reads all texts from it again. The version row's button goes straight to
 * the model, while the reset row's button first opens a question, and only confirming it starts
 * the reset. The update dialog lives as long as the screen; the reset question is made anew each
 * time and deleted when it closes.
 */
#include "SystemScreen.h"

#include "FirmwareUpdateDialog.h"
#include "SystemRow.h"

#include "context/DeviceContext.h"
#include "settings/SettingsLogging.h"
#include "settings/actions/SystemScreenModel.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/MouseBodyView.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"
#include "widgets/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

// Members are initialised in the order the class declares them: m_model must stay above
// m_updateDialog, which is built from it. `features` is moved into the model and must not be used
// afterwards.
SystemScreen::SystemScreen(DeviceContext &context, Features features, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_model(new SystemScreenModel(context, std::move(features), this)),
      m_body(new MouseBodyView(this)), m_version(new SystemRow(this)), m_reset(new SystemRow(this)),
      m_upgradeTip(new QLabel(this)),
      m_updateDialog(new FirmwareUpdateDialog(*m_model, context, this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(40, 0, 40, 24);
    row->setSpacing(64);
    row->addWidget(m_body, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addSpacing(24);
    column->addWidget(m_version);
    column->addSpacing(10);
    m_upgradeTip->setWordWrap(true);
    m_upgradeTip->setStyleSheet(theme::noteStyle());
    m_upgradeTip->setContentsMargins(4, 0, 4, 0);
    column->addWidget(m_upgradeTip);
    column->addSpacing(24);
    column->addWidget(m_reset);
    column->addStretch(1);
    row->addLayout(column, 1);

    connect(m_version, &SystemRow::clicked, m_model, &SystemScreenModel::openUpdateDialog);
    connect(m_reset, &SystemRow::clicked, this, &SystemScreen::askFactoryReset);
    connect(m_model, &SystemScreenModel::changed, this, &SystemScreen::refresh);
    connect(m_model, &SystemScreenModel::notice, this,
            [this](const Notice &notice) { Toast::show(this, notice); });
    setTabOrder(m_version->button(), m_reset->button());
    // Fills the rows once now, since the connection above only covers later changes.
    refresh();
}

void SystemScreen::refresh() {
    // The tone index follows the rows: 0 for the version, 1 for the reset.
    m_version->showRow(m_model->versionRow(), m_model->tipTone(0));
    m_reset->showRow(m_model->resetRow(), m_model->tipTone(1));
    m_upgradeTip->setText(m_model->upgradeTip());
    // The QPointer is null once the dialog is deleted, so only an existing question gets its texts
    // renewed.
    if (m_resetDialog) {
        m_resetDialog->setTitle(m_context.t(QStringLiteral("restoreFactorySetting")));
        m_resetDialog->setMessage(m_context.t(QStringLiteral("resetConfirm")));
        m_resetDialog->setConfirmText(m_context.t(QStringLiteral("restore")));
        m_resetDialog->setCancelText(m_context.t(QStringLiteral("cancel")));
    }
}

void SystemScreen::askFactoryReset() {
    // A second click while the question exists does not open another.
    if (m_resetDialog)
        return;
    m_resetDialog =
        new ConfirmDialog(m_context.translator(), m_context.t(QStringLiteral("resetConfirm")), this,
                          m_context.t(QStringLiteral("restoreFactorySetting")));
    // Deletion on closing also clears m_resetDialog, which lets the next click ask again.
    m_resetDialog->setAttribute(Qt::WA_DeleteOnClose);
    // The constructor was given only message and title; this adds the texts of the two buttons.
    refresh();
    connect(m_resetDialog, &ConfirmDialog::confirmed, m_model, [this] {
        m_context.work().start(m_model->restoreFactorySettings(), lcSettings(),
                               "restoring the factory settings");
    });
    m_resetDialog->open();
}

} // namespace t3orb::ui
