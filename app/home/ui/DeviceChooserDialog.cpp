/*
 * Shows the candidate mice as a list of check boxes and hands back the ticked ones. The
 * constructor fills the list in the order of the candidates, and picked() relies on that order to
 * turn a row back into a device. dialogChooser() wraps the dialog in a coroutine: it opens it,
 * waits for an answer without blocking the event loop, then reads picked() before the dialog is
 * deleted.
 */
#include "DeviceChooserDialog.h"

#include "base/OneShot.h"
#include "hid/DeviceDiscovery.h"
#include "i18n/Translator.h"
#include "protocol/MouseProtocol.h"
#include "widgets/DialogBackdrop.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
QString describe(const HidDevice &device, Translator &translator) {
    const QString mode = connectModeOf(device.vendorId(), device.productId()) == WiredMode
                             ? translator.t(QStringLiteral("wiredConnect"))
                             : translator.t(QStringLiteral("connectMode24g"));
    // The model's own name, as its card shows it: the USB product string is the maker's English.
    const QString name = deviceDisplayName(device.productName(), {});
    // Ids are four hex digits with leading zeros: 0x1a shows as 001a.
    return QStringLiteral("%1   ·   %2   ·   %3:%4")
        .arg(name, mode)
        .arg(device.vendorId(), 4, 16, QLatin1Char('0'))
        .arg(device.productId(), 4, 16, QLatin1Char('0'));
}
} // namespace

DeviceChooserDialog::DeviceChooserDialog(const HidDeviceList &candidates, Translator &translator,
                                         QWidget *parent)
    : QDialog(parent), m_candidates(candidates) {
    setWindowTitle(translator.t(QStringLiteral("addDevice")));
    setModal(true);
    setMinimumWidth(460);
    setObjectName(QStringLiteral("deviceChooser"));
    setStyleSheet(theme::deviceChooserStyle());

    auto *title = new QLabel(translator.t(QStringLiteral("addDevice")), this);
    title->setProperty("dialogTitle", true);

    m_list = new QListWidget(this);
    m_list->setAccessibleName(translator.t(QStringLiteral("addDevice")));
    for (const HidDevicePtr &device : candidates) {
        auto *item = new QListWidgetItem(describe(*device, translator), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // A single candidate starts ticked, so that confirming is enough.
        item->setCheckState(candidates.size() == 1 ? Qt::Checked : Qt::Unchecked);
    }
    m_list->setMinimumHeight(160);

    auto *cancel = new QPushButton(translator.t(QStringLiteral("cancel")), this);
    m_confirm = new QPushButton(translator.t(QStringLiteral("confirm")), this);
    m_confirm->setProperty("accent", true);
    m_confirm->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    const auto updateConfirm = [this] { m_confirm->setEnabled(!picked().isEmpty()); };
    // Connected after the list is filled, so setting it up calls nothing; the call below gives the
    // button its first state.
    connect(m_list, &QListWidget::itemChanged, this, updateConfirm);
    // Activating a row toggles its tick, which in turn sends itemChanged and updates the button.
    connect(m_list, &QListWidget::itemActivated, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    updateConfirm();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

HidDeviceList DeviceChooserDialog::picked() const {
    HidDeviceList devices;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            devices.append(m_candidates.value(row));
    }
    return devices;
}

// Not a coroutine: the check takes the coroutine lambda it returns for this function. The
// lambda uses its captures only before it first waits.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
DeviceChooser dialogChooser(QWidget *window, Translator &translator) {
    // The window may go away between the making of the chooser and its use, and this pointer then
    // turns null. The translator is held by reference and must outlive that use.
    QPointer<QWidget> owner(window);
    return [owner, &translator](HidDeviceList candidates,
                                QList<HidFilter>) -> QCoro::Task<HidDeviceList> {
        if (!owner)
            co_return HidDeviceList{};
        // The window owns the dialog and may delete it during the wait, so it too is held by a
        // pointer that clears itself.
        QPointer<DeviceChooserDialog> dialog =
            new DeviceChooserDialog(candidates, translator, owner);
        // Ends with the dialog's answer, or as cancelled when the window takes the dialog down.
        OneShot<int> answer;
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [answer](int result) { answer.set(result); });
        QObject::connect(dialog, &QObject::destroyed, [answer] { answer.set(QDialog::Rejected); });
        // open() returns at once and the answer comes by signal, so both signals are connected
        // before it.
        dialog->open();
        const int result = co_await answer;
        // Qt clears a QPointer before it sends destroyed, so this holds when the dialog's end gave
        // the answer, and picked() is not called on a dead object.
        if (!dialog)
            co_return HidDeviceList{};
        const HidDeviceList picked =
            result == QDialog::Accepted ? dialog->picked() : HidDeviceList{};
        // Deleted later and not at once, because this may be running inside the dialog's own
        // finished signal.
        dialog->deleteLater();
        co_return picked;
    };
}

void DeviceChooserDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    DialogBackdrop::cover(this);
}

} // namespace t3orb::ui
