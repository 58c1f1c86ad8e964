#pragma once

#include <QObject>

class QKeyEvent;

namespace t3orb::host {

// Going back in the program's history the way a desktop user does: Alt+Left anywhere in the
// program (unless the focused widget claims the key), or the back button of a mouse.
class HistoryBack : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool wantedByWidget(QObject *receiver, const QKeyEvent &key);
};

} // namespace t3orb::host
