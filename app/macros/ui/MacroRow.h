#pragma once

#include <QPoint>
#include <QWidget>

class QMimeData;

namespace t3orb::ui {

// One macro of the macro tab: its name (cut with an ellipsis), an edit icon and a menu icon, and
// in batch mode a tick box in front. A click selects or assigns, dragging carries the "keyCode"
// item to a hotspot and the "macro-reorder" item to another row; a row that takes a dragged one
// shows a 2 px blue bar on top, and the dragged row dims while it travels.
class MacroRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 44;
    static constexpr qreal DraggedOpacity = 0.45;

    explicit MacroRow(QWidget *parent = nullptr);

    struct Look {
        int position = -1;
        QString name;
        bool active = false;
        bool batch = false;
        bool selected = false;
        QString memoryTip;
        // The keys a focused row takes, for its tooltip and its accessible description.
        QString keysHint;
    };
    void show(const Look &look);
    using QWidget::show;
    int position() const { return m_look.position; }
    const Look &look() const { return m_look; }

    // The data a drag of this row carries: both items. The caller owns it.
    QMimeData *dragData() const;
    // Set by the tab: the items' contents come from the model.
    void setPayloads(const QByteArray &keyCode, const QByteArray &reorder);

    bool isDragged() const { return m_dragged; }
    bool isDropTarget() const { return m_dropTarget; }
    QRect editIconRect() const;
    QRect menuIconRect() const;

signals:
    void clicked(int position);
    void editClicked(int position);
    void menuHovered(int position);
    void menuLeft(int position);
    // Keys on a focused row (MacroKeyboard.h): Delete asks to delete, F2 edits, the menu key
    // opens the menu, Alt+Up and Alt+Down move the row one place up (-1) or down (+1).
    void deleteRequested(int position);
    void menuRequested(int position);
    void moveRequested(int position, int step);
    // A row carrying "macro-reorder" from `from` was dropped on this one.
    void reorderDropped(int from, int to);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startDrag();
    void setMenuHot(bool hot);

    Look m_look;
    QByteArray m_keyCode;
    QByteArray m_reorder;
    QPoint m_pressedAt;
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_dropTarget = false;
    bool m_menuHot = false;
};

} // namespace t3orb::ui
