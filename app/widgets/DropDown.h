#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>

class QListWidget;
class QVariantAnimation;

namespace t3orb::ui {

// A button that shows the current item's name and an arrow; clicking (or Enter, Space, Alt+Down)
// opens the list beneath it, the current item in accent. Seven items open at full height, more
// scroll inside 200 px. Like the other controls it only reports the pick (`activated`); the
// owner then sets the current item.
class DropDown : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qreal arrowTurn READ arrowTurn WRITE setArrowTurn)
public:
    static constexpr int MaxFullHeightItems = 7;
    static constexpr int MaxListHeight = 200;

    explicit DropDown(QWidget *parent = nullptr);
    ~DropDown() override;

    void setItems(const QStringList &names);
    const QStringList &items() const { return m_items; }
    // -1: no item is current; the button then shows the first item's name and the list
    // highlights none.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    QString shownText() const;

    bool isOpen() const;
    void open();
    void close();
    // The open list, for tests; null while closed.
    QListWidget *list() const;

    qreal arrowTurn() const { return m_turn; }
    void setArrowTurn(qreal turn);

    QSize sizeHint() const override;

signals:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void turnArrow(bool open);

    QStringList m_items;
    int m_current = -1;
    qreal m_turn = 0; // 0 closed … 1 half a turn
    QVariantAnimation *m_arrow;
    QPointer<QWidget> m_popup;
    QListWidget *m_list = nullptr;
};

} // namespace t3orb::ui
