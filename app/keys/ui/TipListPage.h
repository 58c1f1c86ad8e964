#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace t3orb::ui {

// A tab of the assignment panel that lists things of its own (macros, the rapid-fire key): its
// tip line over the list. The list stays empty until those features fill it.
class TipListPage : public QWidget {
    Q_OBJECT
public:
    explicit TipListPage(QWidget *parent = nullptr);

    void setTip(const QString &tip);
    QLabel *tipLabel() const { return m_tip; }
    QListWidget *list() const { return m_list; }

private:
    QLabel *m_tip;
    QListWidget *m_list;
};

} // namespace t3orb::ui
