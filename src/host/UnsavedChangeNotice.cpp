#include "UnsavedChangeNotice.h"

#include "store/LocalStore.h"
#include "widgets/Toast.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace t3orb::host {

namespace {
// Long enough to read a sentence with a path in it.
constexpr int NoticeMs = 5000;
} // namespace

void tellUnsavedChanges(LocalStore &store, QWidget *window) {
    const QPointer<QWidget> target(window);
    // One action writes several keys (a profile list, then the macro list …): their refusals
    // gather until the event loop turns, then show as one notice.
    const auto pendingReason = std::make_shared<QString>();
    store.setUnsavedChangeHandler([target, pendingReason](const QString &reason) {
        if (!target)
            return;
        const bool first = pendingReason->isEmpty();
        *pendingReason = reason;
        if (!first)
            return;
        QTimer::singleShot(0, target, [target, pendingReason] {
            ui::Toast::show(target, ui::Toast::Kind::Error, QStringLiteral("Not saved"),
                            QStringLiteral("This change was not saved: %1.").arg(*pendingReason),
                            NoticeMs);
            pendingReason->clear();
        });
    });
}

} // namespace t3orb::host
