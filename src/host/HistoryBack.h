#pragma once

#include <QObject>

namespace t3orb::host {

// Going back in the program's history the way a desktop user does: Alt+Left anywhere in the
// program, or the back button of a mouse.
class HistoryBack : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace t3orb::host
