#pragma once

#include <QObject>

namespace t3orb::host {

// Installed on the application: swallows every right-click menu request in every window, so
// no widget's own menu (text fields included) ever opens.
class ContextMenuBlocker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace t3orb::host
