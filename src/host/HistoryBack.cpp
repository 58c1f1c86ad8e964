#include "HistoryBack.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace t3orb::host {

// Alt+Left is a shortcut of the program: like Qt's own shortcuts it yields to a widget that
// claims the key through the shortcut override, such as a field that captures any key.
bool HistoryBack::wantedByWidget(QObject *receiver, const QKeyEvent &key) {
    QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                  key.nativeVirtualKey(), key.nativeModifiers(), key.text());
    ask.ignore();
    QCoreApplication::sendEvent(receiver, &ask);
    return ask.isAccepted();
}

bool HistoryBack::eventFilter(QObject *watched, QEvent *event) {
    bool back = false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        back = key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier &&
               !wantedByWidget(watched, *key);
    } else if (event->type() == QEvent::MouseButtonPress) {
        back = static_cast<QMouseEvent *>(event)->button() == Qt::BackButton;
    }
    // Only the widget that receives the event reports it, not every parent it passes through.
    if (back && watched->isWidgetType()) {
        emit backRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace t3orb::host
