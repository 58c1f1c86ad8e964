#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QFontMetrics;
class QLineEdit;
class QMenu;
class QPushButton;

namespace t3orb {
class MacroEditorModel;
class Translator;
} // namespace t3orb

namespace t3orb::ui {

class MoveDialog;

// The macro body's action list: one cell per action in a wrapping row, painted here, with the
// record button at its end. Over a cell the pointer finds its remove button and, when no
// recording runs, the insert buttons on either side; a cell dragged 5 px moves to the cell it is
// dropped on. Clicks arm key and mouse button cells, open a pause for typing and a move in its
// dialog; every change goes to the model.
class MacroActionList : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellHeight = 52;
    static constexpr int MarkerHeight = 16;
    static constexpr int ColumnGap = 18;
    static constexpr int RowGap = 6;
    static constexpr int DragDistance = 5;

    MacroActionList(MacroEditorModel &model, Translator &translator, QWidget *parent = nullptr);

    // Where the cell of action `index` stands; the insert buttons for an empty list stand at -1.
    QRect cellRect(int index) const;
    QRect removeRect(int index) const;
    QRect insertRect(int index, bool after) const;
    QRect markerRect(int index) const;
    QPushButton *recordButton() const { return m_record; }
    QLineEdit *pauseEditor() const { return m_pauseEdit; }
    QMenu *insertMenu() const { return m_menu; }
    MoveDialog *moveDialog() const { return m_moveDialog; }
    // The cell the pointer is over (shows its buttons), or -1.
    int hovered() const { return m_hover; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Layout {
        QList<QRect> cells;
        QRect emptyInsert;
        QRect record;
        int height = 0;
    };
    Layout layoutFor(int width) const;
    int cellWidth(int index, const QFontMetrics &metrics) const;
    QString cellText(int index) const;
    void refresh();
    int cellAt(const QPoint &point) const;
    int hoverZoneAt(const QPoint &point) const;
    void openInsertMenu(int position, const QPoint &at);
    void openMoveDialog(std::optional<int> index, int insertAt);
    void placePauseEditor();
    void commitPause();
    void paintCell(QPainter &painter, int index, const QRect &rect);

    MacroEditorModel &m_model;
    Translator &m_translator;
    Layout m_layout;
    int m_hover = -1;
    std::optional<int> m_pressed;
    QPoint m_pressAt;
    bool m_dragging = false;
    int m_dropOn = -1;
    QPushButton *m_record;
    QLineEdit *m_pauseEdit;
    std::optional<int> m_pauseIndex;
    QMenu *m_menu;
    int m_menuPosition = 0;
    QPointer<MoveDialog> m_moveDialog;
};

} // namespace t3orb::ui
