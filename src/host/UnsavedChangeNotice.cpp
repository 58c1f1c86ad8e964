#include "UnsavedChangeNotice.h"

#include "i18n/Translator.h"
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

void tellUnsavedChanges(LocalStore &store, Translator &translator, QWidget *window) {
    const QPointer<QWidget> target(window);
    // One action writes several keys (a profile list, then the macro list …): their refusals
    // gather until the event loop turns, then show as one notice.
    const auto pendingReason = std::make_shared<QString>();
    Translator *texts = &translator;
    store.setUnsavedChangeHandler([target, pendingReason, texts](const QString &reason) {
        if (!target)
            return;
        const bool first = pendingReason->isEmpty();
        *pendingReason = reason;
        if (!first)
            return;
        QTimer::singleShot(0, target, [target, pendingReason, texts] {
            ui::Toast::show(target,
                            Notice{Notice::Kind::Error, texts->t(QStringLiteral("notSavedText")),
                                   NoticeMs, texts->t(QStringLiteral("notSaved"))});
            pendingReason->clear();
        });
    });
}

} // namespace t3orb::host
