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
class ListControl;

// The macro body's action list: one cell per action in a wrapping row, painted here, with the
// record button at its end. Over a cell the pointer finds its remove button and, when no
// recording runs, the insert buttons on either side; a cell dragged 5 px moves to the cell it is
// dropped on. Clicks arm key and mouse button cells, open a pause for typing and a move in its
// dialog; every change goes to the model.
//
// For the keyboard and screen readers each cell and each place between cells has a focusable,
// named control of its own, lying over the painted one and letting the pointer through: Tab
// walks insert, cell, insert, ..., record; the arrows move along the list; the cell's keys
// (MacroKeyboard.h) arm, open, remove, reorder and switch press and release.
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
    // The focusable control of the cell of action `index`, and of the insert place before the
    // action at `position` (`position` == size: after the last one); null when none shows.
    QWidget *cellControl(int index) const;
    QWidget *insertControl(int position) const;
    // Gives the keyboard focus to the first cell, or where a first action would go.
    void focusFirst();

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
    bool eventFilter(QObject *watched, QEvent *event) override;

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

    friend class ListControl;
    struct Slot {
        ListControl *insert = nullptr;
        ListControl *cell = nullptr;
    };
    void syncControls();
    // A key on a control; true when it was used.
    bool controlKey(ListControl *control, QKeyEvent *event);
    // An armed cell's own keys, before Qt's focus keys; true when taken.
    bool armedKey(ListControl *control, QKeyEvent *event);
    void controlFocusOut(ListControl *control);
    // The controls in Tab order, the record button last: only those that show.
    QList<QWidget *> stops() const;
    void activateCell(int index, ListControl *control);
    void focusCell(int index);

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
    QList<Slot> m_slots;
    bool m_controlsRecording = false;
    bool m_menuByKeyboard = false;
    QString m_pauseBefore;
};

} // namespace t3orb::ui
