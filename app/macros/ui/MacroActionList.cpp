/*
 * Lays the macro's actions out as wrapping rows of painted cells, with the record button after the
 * last one, and turns pointer and keyboard input into calls on the editor model. Each model change
 * comes back through refresh(), which rebuilds m_layout first and then places the focusable
 * controls, the pause field and the button from it. Painting and hit testing read the same
 * m_layout and rectangle helpers, so what is drawn is also what is hit. Pointer input is handled
 * by the list itself, while the keyboard goes through invisible ListControl children, one insert
 * and one cell per slot. m_hover, m_pressed and m_dragging carry the pointer's state between
 * events.
 */
#include "MacroActionList.h"

#include "MacroPictures.h"
#include "MouseButtonNumber.h"
#include "MoveDialog.h"
#include "widgets/EnterClicks.h"

#include "i18n/Translator.h"
#include "keys/KeyEventCode.h"
#include "keys/KeyTables.h"
#include "macros/MacroKeyboard.h"
#include "macros/actions/MacroEditorModel.h"
#include "widgets/AccessibleRole.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace t3orb::ui {

namespace {

constexpr int MinCellWidth = 60;
constexpr int CellPadding = 14;
constexpr int ButtonSize = 18;
// A row keeps a marker strip both above and below its cells, since a press is marked on one side
// and a release on the other.
constexpr int RowHeight =
    MacroActionList::MarkerHeight * 2 + MacroActionList::CellHeight + MacroActionList::RowGap;

// Measuring and painting must use this same font, or the labels would not fit the widths that
// layoutFor() gave them.
QFont cellFont(const QWidget &widget) {
    QFont font = widget.font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Other action words count as a release, which decides the marker's side and colour.
bool isPress(const MacroAction &action) {
    return action.action == u"keydown" || action.action == u"mousedown";
}

} // namespace

// The focusable stand-in of a painted cell or insert button. It lets the pointer through to the
// list, which keeps handling hover, clicks and drags, and paints only the keyboard focus.
class ListControl : public QWidget {
public:
    // Clicks never reach this widget, so a click on a cell does not focus it by itself; the list
    // calls focusCell() for that.
    ListControl(MacroActionList *list, bool cell) : QWidget(list), m_list(list), m_cell(cell) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The overlay's sheet gives plain widgets its background; this one shows the cell below.
        setProperty("clear", true);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleRole(this, QAccessible::Button);
    }
    bool isCell() const { return m_cell; }
    // The action index of a cell, the insert position of an insert control.
    int index = -1;

protected:
    bool event(QEvent *event) override {
        // An armed cell takes the next key before Qt turns it into a focus move.
        if (event->type() == QEvent::KeyPress &&
            m_list->armedKey(this, static_cast<QKeyEvent *>(event)))
            return true;
        return QWidget::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override {
        // A key the list has no use for goes to the base class, which ignores it, so it travels on
        // to the parent widget.
        if (!m_list->controlKey(this, event))
            QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override {
        QWidget::focusInEvent(event);
        // However the focus came (Tab, an arrow, a move), the control shows in the scrolled list.
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w)) {
                area->ensureWidgetVisible(this);
                break;
            }
        }
        update();
    }
    void focusOutEvent(QFocusEvent *event) override {
        QWidget::focusOutEvent(event);
        m_list->controlFocusOut(this);
        update();
    }
    void paintEvent(QPaintEvent *) override {
        // The list has painted the cell underneath already, so without the focus there is nothing
        // to add.
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The list paints insert buttons only around the hovered cell, so a focused one has to
        // draw its own disc and plus.
        if (!m_cell) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::Accent);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
            macropictures::plus(painter, rect(), theme::Text);
        }
        if (showsFocus(*this)) {
            painter.setPen(QPen(theme::FocusRing, 2));
            painter.setBrush(Qt::NoBrush);
            const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
            if (m_cell)
                painter.drawRoundedRect(ring, 10, 10);
            else
                painter.drawEllipse(ring);
        }
    }

private:
    MacroActionList *m_list;
    bool m_cell;
};

MacroActionList::MacroActionList(MacroEditorModel &model, Translator &translator, QWidget *parent)
    : QWidget(parent), m_model(model), m_translator(translator) {
    // Without tracking, move events would come only while a button is held, and hovering could not
    // be followed.
    setMouseTracking(true);
    // The cells' controls take the keyboard; the list is their named group.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleRole(this, QAccessible::List);
    setAccessibleName(m_translator.t(QStringLiteral("macroActions")));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The number of rows depends on the width, so a layout has to ask heightForWidth() for the
    // height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_record = new QPushButton(this);
    m_record->setObjectName(QStringLiteral("recordButton"));
    m_record->setCursor(Qt::PointingHandCursor);
    m_record->setFixedHeight(CellHeight);
    connect(m_record, &QPushButton::clicked, this, [this] { m_model.toggleRecording(); });
    clickOnEnter(m_record);

    m_pauseEdit = new QLineEdit(this);
    m_pauseEdit->setObjectName(QStringLiteral("pauseEditor"));
    m_pauseEdit->setAlignment(Qt::AlignCenter);
    m_pauseEdit->setMaxLength(6);
    m_pauseEdit->setStyleSheet(theme::pauseFieldStyle());
    m_pauseEdit->hide();
    // The signal comes on Enter and also when the field loses the focus, so commitPause() can be
    // called more than once for one edit and guards against it.
    connect(m_pauseEdit, &QLineEdit::editingFinished, this, &MacroActionList::commitPause);
    // Escape leaves the pause as it was.
    m_pauseEdit->installEventFilter(this);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("insertMenu"));
    m_menu->setStyleSheet(theme::insertMenuStyle());
    const struct {
        const char *key;
        std::optional<MacroEditorModel::Insert> kind;
    } entries[] = {{"insertMacroMouse", MacroEditorModel::Insert::MouseButton},
                   {"insertMacroKeyboard", MacroEditorModel::Insert::Key},
                   {"insertMacroDelay", MacroEditorModel::Insert::Pause},
                   {"insertMouseMove", std::nullopt}};
    for (const auto &entry : entries) {
        QAction *action = m_menu->addAction(m_translator.t(QString::fromLatin1(entry.key)));
        // Copied for the lambda, because the table of entries is gone when the constructor
        // returns.
        const auto kind = entry.kind;
        connect(action, &QAction::triggered, this, [this, kind] {
            // The entry without a kind is the pointer move: it needs its values first, so nothing
            // is inserted until the dialog is confirmed.
            if (!kind) {
                openMoveDialog(std::nullopt, m_menuPosition);
                return;
            }
            m_model.insert(m_menuPosition, *kind);
            // From the keyboard the new key or button cell waits, armed, under the focus; a
            // pause's field takes the focus by itself.
            if (m_menuByKeyboard && *kind != MacroEditorModel::Insert::Pause)
                focusCell(m_menuPosition);
        });
    }

    // The menu took the pointer while open: once it closes (also by Escape), the cells look as
    // the pointer's place says now, not as before the menu.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        const QPoint at = mapFromGlobal(QCursor::pos());
        m_hover = rect().contains(at) ? hoverZoneAt(at) : -1;
        update();
    });

    connect(&m_model, &MacroEditorModel::changed, this, &MacroActionList::refresh);
    // The first layout is made by hand, as the model need not have announced a change yet.
    refresh();
}

// The widths must agree with what paintCell() draws. A pause or move has a 20 pixel icon, a gap of
// 6 and 14 of padding on each side, so a label 40 wide gives 20 + 6 + 40 + 28 = 94, while one 5
// wide would give 59 and is raised to 60. A mouse button shows a picture and needs no measuring.
int MacroActionList::cellWidth(int index, const QFontMetrics &metrics) const {
    const MacroAction &action = m_model.actions()[index];
    switch (action.type) {
    case MacroAction::MouseButton:
        return MinCellWidth;
    case MacroAction::Pause:
    case MacroAction::Move:
        return std::max(MinCellWidth,
                        20 + 6 + metrics.horizontalAdvance(cellText(index)) + 2 * CellPadding);
    default:
        return std::max(MinCellWidth, metrics.horizontalAdvance(cellText(index)) + 2 * CellPadding);
    }
}

QString MacroActionList::cellText(int index) const {
    const MacroAction &action = m_model.actions()[index];
    switch (action.type) {
    case MacroAction::Key: {
        const QString code = action.webCode.toString();
        // A key cell without a code shows an ellipsis while it waits for a key, and a question
        // mark once it is no longer armed.
        if (code.isEmpty())
            return m_model.armed() == index ? QStringLiteral("…") : QStringLiteral("?");
        return keys::recordedKeyLabel(code, action.keyChar.value_or(QString()));
    }
    case MacroAction::Pause:
        return QStringLiteral("%1ms").arg(action.delay.value_or(0));
    case MacroAction::Move: {
        // A move text that cannot be read is shown as 1, 1, the same values openMoveDialog()
        // offers for an empty one.
        const auto move = shownMove(action.webCode).value_or(std::pair(1, 1));
        return QStringLiteral("X %1  Y %2").arg(move.first, 0, 10).arg(move.second, 0, 10);
    }
    // Mouse buttons are drawn as pictures, and paintCell() writes the type number for a type it
    // does not know.
    default:
        return {};
    }
}

// Computes the places for a given width without touching m_layout, so that heightForWidth() can
// try widths that are never applied. Cells run from left to right in action order, followed by the
// record button.
MacroActionList::Layout MacroActionList::layoutFor(int width) const {
    Layout layout;
    // Room on the left for the whole "+" that inserts before the first cell of a row.
    const int left = ColumnGap / 2 + ButtonSize / 2 + 1;
    // A very narrow list still gets room for one cell of the least width.
    const int right = std::max(width - ColumnGap / 2, left + MinCellWidth);
    int x = left;
    int row = 0;
    // Places one item and moves x on. With x at 150 and right at 200, a cell 60 wide would end at
    // 210 and so starts the next row. An item already at the left edge is never wrapped, so one
    // wider than the whole row stands there alone and sticks out instead of leaving an empty row.
    auto place = [&](int w) {
        if (x + w > right && x > left) {
            x = left;
            ++row;
        }
        const QRect r(x, row * RowHeight + MarkerHeight, w, CellHeight);
        x += w + ColumnGap;
        return r;
    };
    const int count = int(m_model.actions().size());
    const QFontMetrics metrics(cellFont(*this));
    layout.cells.reserve(count);
    for (int i = 0; i < count; ++i)
        layout.cells.append(place(cellWidth(i, metrics)));
    // In every other case emptyInsert stays a null rectangle, which painting and clicking take to
    // mean that there is no such button.
    if (count == 0 && !m_model.recording())
        layout.emptyInsert = place(CellHeight);
    // The button's own size hint may leave too little room around the text, so the text width plus
    // 56 is the lower bound.
    const int recordWidth =
        std::max(m_record->sizeHint().width(),
                 QFontMetrics(m_record->font()).horizontalAdvance(m_record->text()) + 56);
    layout.record = place(recordWidth);
    // row counts from 0, so the last row itself has to be added.
    layout.height = (row + 1) * RowHeight;
    return layout;
}

int MacroActionList::heightForWidth(int width) const {
    return layoutFor(width).height;
}

QSize MacroActionList::sizeHint() const {
    return {600, heightForWidth(600)};
}

QSize MacroActionList::minimumSizeHint() const {
    return {200, RowHeight};
}

// A negative index stands for the empty-list button, and an index past the end gives a null
// rectangle.
QRect MacroActionList::cellRect(int index) const {
    if (index < 0)
        return m_layout.emptyInsert;
    return index < m_layout.cells.size() ? m_layout.cells[index] : QRect();
}

// The square is centred on the cell's top right corner: with right at 100 and top at 20 it starts
// at 91, 11. It covers a part of the cell, so clicks must test it before the cell.
QRect MacroActionList::removeRect(int index) const {
    const QRect cell = cellRect(index);
    return {cell.right() - ButtonSize / 2, cell.top() - ButtonSize / 2, ButtonSize, ButtonSize};
}

// The button is centred half a gap beside the cell. Within a row, the place after one cell and the
// place before the next differ by no more than a pixel or so, and both mean the same insert
// position.
QRect MacroActionList::insertRect(int index, bool after) const {
    const QRect cell = cellRect(index);
    const int x = after ? cell.right() + ColumnGap / 2 : cell.left() - ColumnGap / 2;
    return {x - ButtonSize / 2, cell.center().y() - ButtonSize / 2, ButtonSize, ButtonSize};
}

QRect MacroActionList::markerRect(int index) const {
    const QRect cell = cellRect(index);
    if (index < 0 || index >= m_model.actions().size())
        return {};
    // A press is marked below its cell and a release above it.
    const bool press = isPress(m_model.actions()[index]);
    const int y = press ? cell.bottom() + 1 : cell.top() - MarkerHeight;
    return {cell.center().x() - 12, y, 24, MarkerHeight};
}

// The order matters: the button's text and style come first because layoutFor() measures them, and
// the controls and the pause field are then placed from the new m_layout.
void MacroActionList::refresh() {
    m_record->setText(m_translator.t(m_model.recordButtonKey()));
    m_record->setAccessibleName(m_record->text());
    const bool recording = m_model.recording();
    m_record->setStyleSheet(theme::recordButtonStyle(recording));
    m_layout = layoutFor(width());
    m_record->setGeometry(m_layout.record);
    // After a removal the hovered index may be past the end; without this the hover state would
    // name a cell that no longer exists.
    if (m_hover >= m_model.actions().size())
        m_hover = -1;
    syncControls();
    placePauseEditor();
    // The number of rows may have changed, so the parent layout has to ask for the height again.
    updateGeometry();
    update();
}

void MacroActionList::resizeEvent(QResizeEvent *) {
    m_layout = layoutFor(width());
    m_record->setGeometry(m_layout.record);
    // During a recording this makes the flag false, which defeats the early return in
    // syncControls().
    m_controlsRecording = !m_model.recording(); // every place moved: place them all again
    syncControls();
    placePauseEditor();
}

void MacroActionList::placePauseEditor() {
    const std::optional<int> editing = m_model.editingPause();
    if (!editing || m_model.recording() || *editing >= m_layout.cells.size()) {
        // The index is cleared before hiding, since hiding a focused field can emit
        // editingFinished; commitPause() then finds no index and writes nothing.
        m_pauseIndex.reset();
        m_pauseEdit->hide();
        return;
    }
    // Only a newly opened field gets its text and the focus. A refresh during typing just moves
    // it, so the typed text and the cursor stay as they are.
    const bool opening = m_pauseIndex != editing || !m_pauseEdit->isVisible();
    m_pauseIndex = editing;
    m_pauseEdit->setGeometry(m_layout.cells[*editing]);
    if (opening) {
        const qint64 delay = m_model.actions()[*editing].delay.value_or(0);
        // A pause of 0 opens as an empty field. The text is kept for Escape, which puts it back.
        m_pauseBefore = delay == 0 ? QString() : QString::number(delay);
        m_pauseEdit->setText(m_pauseBefore);
        m_pauseEdit->show();
        m_pauseEdit->setFocus();
        m_pauseEdit->selectAll();
    }
}

void MacroActionList::commitPause() {
    if (!m_pauseIndex)
        return;
    const int index = *m_pauseIndex;
    // Cleared before the focus moves. Enter emits editingFinished, and focusCell() below takes the
    // focus away and can emit it again; that second call finds no index and returns, so the pause
    // is committed once.
    m_pauseIndex.reset();
    // Typed into from the keyboard: the focus goes back to the cell, not to the next control.
    if (m_pauseEdit->hasFocus())
        focusCell(index);
    m_pauseEdit->hide();
    m_model.commitPause(index, m_pauseEdit->text());
}

// Takes the cell's own rectangle only, so a point in a gap or on a marker gives -1. Clicks and
// drops use this stricter test.
int MacroActionList::cellAt(const QPoint &point) const {
    for (int i = 0; i < m_layout.cells.size(); ++i) {
        if (m_layout.cells[i].contains(point))
            return i;
    }
    return -1;
}

// The zone is wider than the cell by half a gap at the sides and by the marker strips, so the cell
// stays hovered while the pointer moves on to its markers or towards its insert buttons. Where two
// zones touch, the lower index wins.
int MacroActionList::hoverZoneAt(const QPoint &point) const {
    for (int i = 0; i < m_layout.cells.size(); ++i) {
        const QRect zone =
            m_layout.cells[i].adjusted(-ColumnGap / 2, -MarkerHeight, ColumnGap / 2, MarkerHeight);
        if (zone.contains(point))
            return i;
    }
    return -1;
}

void MacroActionList::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool recording = m_model.recording();

    if (!m_layout.emptyInsert.isNull()) {
        const QRect r = m_layout.emptyInsert;
        drawBorderedRect(painter, r, 10, Qt::NoBrush, QPen(theme::TextMuted, 1.2, Qt::DashLine));
        macropictures::plus(painter, r, theme::TextSoft);
    }
    // A long recording has thousands of cells; the scroll area shows a few rows of them.
    const QRect dirty = event->rect().adjusted(-ColumnGap, -MarkerHeight, ColumnGap, MarkerHeight);
    for (int i = 0; i < m_layout.cells.size(); ++i) {
        // The repaint area was widened because markers and buttons stick out of their cells; a
        // cell just outside the exposed part may still have to draw into it.
        if (m_layout.cells[i].intersects(dirty))
            paintCell(painter, i, m_layout.cells[i]);
    }

    if (m_dragging && m_dropOn >= 0 && m_pressed && m_dropOn != *m_pressed) {
        const QRect target = m_layout.cells[m_dropOn];
        // The bar stands on the side from which the cell would push in: dragging cell 4 onto cell
        // 1 shows it left of cell 1, and dragging cell 1 onto cell 4 shows it right of cell 4.
        const bool before = m_dropOn < *m_pressed;
        const int x = before ? target.left() - ColumnGap / 2 : target.right() + ColumnGap / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::Accent);
        painter.drawRoundedRect(QRectF(x - 1.5, target.top() - 4, 3, target.height() + 8), 1.5,
                                1.5);
    }

    // Painted after the cells so that the buttons lie on top of them. During a recording only the
    // remove button appears, just as mousePressEvent() then accepts only that one.
    if (m_hover >= 0 && m_hover < m_layout.cells.size() && !m_dragging) {
        const QRect remove = removeRect(m_hover);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::Remove);
        painter.drawEllipse(remove);
        macropictures::cross(painter, remove, theme::Text);
        if (!recording) {
            for (bool after : {false, true}) {
                const QRect r = insertRect(m_hover, after);
                painter.setPen(Qt::NoPen);
                painter.setBrush(theme::Accent);
                painter.drawEllipse(r);
                macropictures::plus(painter, r, theme::Text);
            }
        }
    }
}

void MacroActionList::paintCell(QPainter &painter, int index, const QRect &rect) {
    const MacroAction &action = m_model.actions()[index];
    const bool armed = m_model.armed() == index;
    const bool hovered = m_hover == index;
    const bool dragged = m_dragging && m_pressed == index;
    // Opacity, pen, brush and font change below; restoring them keeps a dragged cell's fading away
    // from the cells after it.
    painter.save();
    if (dragged)
        painter.setOpacity(0.45);
    painter.setPen(armed ? QPen(theme::Accent, 2) : QPen(theme::PanelBorder, 1));
    painter.setBrush(hovered ? theme::RaisedHover : theme::Raised);
    painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 10, 10);

    painter.setFont(cellFont(*this));
    const QColor text = theme::Text;
    switch (action.type) {
    case MacroAction::Key: {
        const bool empty = action.webCode.toString().isEmpty();
        painter.setPen(empty ? theme::TextMuted : text);
        painter.drawText(rect, Qt::AlignCenter, cellText(index));
        break;
    }
    case MacroAction::MouseButton: {
        bool ok = false;
        // A code that is not a number becomes -1, so the picture is drawn for no particular
        // button.
        const int button = action.webCode.toString().toInt(&ok);
        const QRect picture = rect.adjusted(0, 9, 0, -9);
        macropictures::mouseButton(painter, picture, ok ? button : -1, theme::TextSoft,
                                   theme::Accent);
        break;
    }
    case MacroAction::Pause:
    case MacroAction::Move: {
        const QString label = cellText(index);
        const QFontMetrics metrics(painter.font());
        // The icon and label are centred as one block, with the same 20 and 6 that cellWidth()
        // reserves.
        const int w = 20 + 6 + metrics.horizontalAdvance(label);
        const QRect icon(rect.center().x() - w / 2, rect.center().y() - 10, 20, 20);
        if (action.type == MacroAction::Pause)
            macropictures::clock(painter, icon, theme::TextSoft);
        else
            macropictures::moveArrows(painter, icon, theme::TextSoft);
        painter.setPen(text);
        // QRect::right() is the last pixel inside: an icon at 100 ends at 119, so adding 7 starts
        // the label at 126, which is 20 for the icon and 6 for the gap.
        painter.drawText(QRect(icon.right() + 7, rect.top(), w, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
        break;
    }
    default:
        painter.setPen(theme::TextMuted);
        painter.drawText(rect, Qt::AlignCenter, QString::number(action.type));
        break;
    }
    // Pauses and moves are neither pressed nor released, so they get no marker.
    if (action.type == MacroAction::Key || action.type == MacroAction::MouseButton) {
        const bool press = isPress(action);
        macropictures::marker(painter, markerRect(index).adjusted(5, 2, -5, -2), press,
                              press ? theme::Accent : theme::ReleaseMarker);
    }
    painter.restore();
}

// Tries the small targets before the cells: the empty-list button, the hovered cell's remove and
// insert buttons, then markers, which lie outside the cells. Each of these acts on the press and
// returns without setting m_pressed, so the release that follows starts neither a click nor a
// drag.
void MacroActionList::mousePressEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    const bool recording = m_model.recording();
    if (event->button() == Qt::LeftButton && !m_layout.emptyInsert.isNull() &&
        m_layout.emptyInsert.contains(at)) {
        openInsertMenu(0, event->globalPosition().toPoint());
        return;
    }
    if (m_hover >= 0 && event->button() == Qt::LeftButton) {
        if (removeRect(m_hover).contains(at)) {
            m_model.remove(m_hover);
            return;
        }
        if (!recording) {
            for (bool after : {false, true}) {
                if (insertRect(m_hover, after).contains(at)) {
                    // Positions count the places between cells: the button before cell 2 inserts
                    // at 2, the one after it at 3.
                    openInsertMenu(m_hover + (after ? 1 : 0), event->globalPosition().toPoint());
                    return;
                }
            }
        }
    }
    const int cell = cellAt(at);
    if (cell < 0) {
        for (int i = 0; i < m_layout.cells.size(); ++i) {
            if (event->button() == Qt::LeftButton && markerRect(i).contains(at)) {
                m_model.toggleMarker(i);
                return;
            }
        }
        return;
    }
    const MacroAction &action = m_model.actions()[cell];
    // An armed mouse button cell takes the button that presses it.
    if (m_model.armed() == cell && action.type == MacroAction::MouseButton) {
        // Any button is taken here, not just the left one, which is why this stands before the
        // left-button test.
        m_model.captureMouseButton(mouseButtonNumber(event->button()));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // What the press means is left open until the release, because it may still become a drag.
    m_pressed = cell;
    m_pressAt = at;
    m_dragging = false;
}

void MacroActionList::mouseMoveEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton) && !m_model.recording()) {
        // The distance adds both directions, so 3 right and 4 down count as 7. Once begun, the
        // drag goes on even if the pointer returns to where it started.
        if (!m_dragging && (at - m_pressAt).manhattanLength() >= DragDistance)
            m_dragging = true;
        if (m_dragging) {
            // Over a gap this is -1, which hides the drop bar and makes a release there move
            // nothing.
            m_dropOn = cellAt(at);
            update();
            return;
        }
    }
    const int zone = hoverZoneAt(at);
    // m_hover must still hold the old zone when it is compared with the armed cell, so it is
    // overwritten only after that.
    if (zone != m_hover) {
        // Leaving an armed cell disarms it.
        if (m_model.armed() && *m_model.armed() == m_hover)
            m_model.disarm();
        m_hover = zone;
        update();
    }
}

void MacroActionList::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    // The pointer state is copied and cleared before anything acts on it, so model signals and
    // repaints caused below no longer see a press or a drag.
    const std::optional<int> pressed = m_pressed;
    const bool dragging = m_dragging;
    m_pressed.reset();
    m_dragging = false;
    m_dropOn = -1;
    if (!pressed) {
        // An armed mouse button cell takes a release on it as well.
        const int cell = cellAt(at);
        if (cell >= 0 && m_model.armed() == cell &&
            m_model.actions()[cell].type == MacroAction::MouseButton)
            m_model.captureMouseButton(mouseButtonNumber(event->button()));
        return;
    }
    if (dragging) {
        const int target = cellAt(at);
        if (target >= 0 && target != *pressed)
            m_model.move(*pressed, target);
        update();
        return;
    }
    // A short slip from one cell to its neighbour, below the drag distance, is neither a click nor
    // a move.
    if (cellAt(at) != *pressed || m_model.recording())
        return;
    const MacroAction &action = m_model.actions()[*pressed];
    switch (action.type) {
    case MacroAction::Key:
    case MacroAction::MouseButton:
        // Arming comes first. If cell 3 was armed and cell 5 is clicked, cell 3 loses the focus
        // when 5 is already the armed index, so controlFocusOut() leaves it armed.
        m_model.arm(*pressed);
        focusCell(*pressed);
        break;
    case MacroAction::Pause:
        m_model.editPause(*pressed);
        break;
    case MacroAction::Move:
        // With an index given the dialog edits that move, and the insert position goes unused.
        openMoveDialog(*pressed, *pressed);
        break;
    default:
        break;
    }
}

void MacroActionList::leaveEvent(QEvent *) {
    // Only the cell under the pointer is disarmed. One armed from the keyboard elsewhere keeps
    // waiting when the pointer leaves.
    if (m_model.armed() && *m_model.armed() == m_hover)
        m_model.disarm();
    m_hover = -1;
    update();
}

// The list takes no focus itself; keys arrive here when a focused child, such as the record
// button, leaves them unhandled. An armed key cell can then still catch them.
void MacroActionList::keyPressEvent(QKeyEvent *event) {
    const std::optional<int> armed = m_model.armed();
    // The repeats of a key that is being held down are not captured as a new key.
    if (armed && m_model.actions()[*armed].type == MacroAction::Key && !event->isAutoRepeat()) {
        const keys::KeyEventCode code = keys::keyEventCode(keys::KeyEventInfo{
            event->key(), event->modifiers(), event->nativeScanCode(), event->text(),
            keys::keyPlatformOf(QGuiApplication::platformName())});
        m_model.captureKey(code.code, code.key);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MacroActionList::contextMenuEvent(QContextMenuEvent *event) {
    // Right clicks belong to mouse button cells, not to a menu.
    event->accept();
}

void MacroActionList::openInsertMenu(int position, const QPoint &at) {
    if (m_model.recording())
        return;
    // popup() returns at once, so the position has to wait in a member until one of the menu's
    // actions is triggered.
    m_menuPosition = position;
    m_menuByKeyboard = false;
    m_menu->popup(at);
}

// Edits the move at `index`, or inserts a new one at `insertAt` when there is no index.
void MacroActionList::openMoveDialog(std::optional<int> index, int insertAt) {
    if (m_model.recording())
        return;
    std::optional<QString> text;
    std::optional<qint64> delay;
    if (index) {
        const MacroAction &action = m_model.actions()[*index];
        const QString moveText = action.webCode.toString();
        // An empty move opens with 1, 1, the values its cell shows.
        text = moveText.isEmpty() ? QStringLiteral("{x:1,y:1}") : moveText;
        delay = action.delay;
    }
    auto *dialog = new MoveDialog(m_translator, moveFieldsOf(text, delay), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_moveDialog = dialog;
    // The index and the position are captured by value, because the dialog answers long after this
    // call has returned.
    connect(dialog, &MoveDialog::confirmedMove, this, [this, index, insertAt](const MoveFields &f) {
        if (index)
            m_model.setMove(*index, f);
        else
            m_model.insertMove(insertAt, f);
    });
    dialog->open();
}

} // namespace t3orb::ui

namespace t3orb::ui {

// Slots beyond the current actions are kept but hidden, so a hidden control counts as absent.
// isVisibleTo() asks about the list alone and so also works before the window is shown.
QWidget *MacroActionList::cellControl(int index) const {
    if (index < 0 || index >= m_slots.size() || !m_slots[index].cell->isVisibleTo(this))
        return nullptr;
    return m_slots[index].cell;
}

// The position after the last action is valid too, so there is one more insert control showing
// than there are cells.
QWidget *MacroActionList::insertControl(int position) const {
    if (position < 0 || position >= m_slots.size() || !m_slots[position].insert->isVisibleTo(this))
        return nullptr;
    return m_slots[position].insert;
}

void MacroActionList::focusFirst() {
    const QList<QWidget *> all = stops();
    QWidget *first = cellControl(0);
    // Without a first cell the focus goes to the first stop there is: the empty-list button, or
    // the record button during a recording.
    if (!first && !all.isEmpty())
        first = all.first();
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

// Does nothing when the index has no visible cell, so callers may pass -1 for an empty list.
void MacroActionList::focusCell(int index) {
    if (QWidget *cell = cellControl(index))
        cell->setFocus(Qt::OtherFocusReason);
}

void MacroActionList::syncControls() {
    const bool recording = m_model.recording();
    // A recording adds cells one by one and nothing but its keys reaches them: the controls
    // follow once it stops, not at each recorded event.
    if (recording && m_controlsRecording)
        return;
    // The first call of a recording still runs through and hides the insert controls; the calls
    // after it return above.
    m_controlsRecording = recording;
    const int count = int(m_model.actions().size());
    // Each action needs an insert and a cell, and the end needs one more insert: 3 actions use 4
    // slots, with the last one's cell hidden. Slots are never removed here, so a list that shrinks
    // and grows again reuses them.
    const bool grew = m_slots.size() < count + 1;
    // New controls join the window's Tab order at its end, in the order made: insert, cell.
    while (m_slots.size() < count + 1) {
        Slot slot;
        slot.insert = new ListControl(this, false);
        slot.cell = new ListControl(this, true);
        m_slots.append(slot);
    }
    // The record button was made in the constructor and would come before these controls in the
    // Tab order, so it is moved behind the last one whenever slots are added.
    if (grew)
        QWidget::setTabOrder(m_slots.last().cell, m_record);
    for (int i = 0; i < m_slots.size(); ++i) {
        ListControl *insert = m_slots[i].insert;
        ListControl *cell = m_slots[i].cell;
        insert->index = i;
        cell->index = i;
        const bool insertShows = !recording && i <= count;
        if (insertShows) {
            QRect place = insertRect(i, false);
            // The insert control after the last action has no cell of its own to stand beside, so
            // it takes the right side of the last cell, or the dashed button in an empty list.
            if (i == count)
                place = count == 0 ? m_layout.emptyInsert : insertRect(count - 1, true);
            insert->setGeometry(place);
            const QString name = m_model.insertName(i);
            // Unchanged names are left alone, so a refresh touches only the controls whose words
            // really differ.
            if (insert->accessibleName() != name) {
                insert->setAccessibleName(name);
                insert->setToolTip(name);
            }
        }
        insert->setVisible(insertShows);
        const bool cellShows = i < count;
        if (cellShows) {
            cell->setGeometry(m_layout.cells[i]);
            const QString name = m_model.cellName(i);
            if (cell->accessibleName() != name)
                cell->setAccessibleName(name);
            const QString hint = m_model.cellHint(i);
            if (cell->accessibleDescription() != hint)
                cell->setAccessibleDescription(hint);
        }
        // A focused control that goes hands the focus on to the one in its place.
        if (!cellShows && cell->hasFocus())
            focusCell(count - 1);
        // Hiding comes after the focus has been handed over, as Qt would otherwise pick the next
        // widget itself. When 5 cells become 4, the cell of slot 4 gives the focus to cell 3,
        // which this loop has already placed.
        cell->setVisible(cellShows);
    }
}

// Gives the visible controls in reading order, the order the arrow keys follow. Two actions give
// six stops: insert 0, cell 0, insert 1, cell 1, insert 2 and the record button.
QList<QWidget *> MacroActionList::stops() const {
    QList<QWidget *> out;
    for (const Slot &slot : m_slots) {
        for (QWidget *control :
             {static_cast<QWidget *>(slot.insert), static_cast<QWidget *>(slot.cell)}) {
            if (control->isVisibleTo(this))
                out.append(control);
        }
    }
    if (m_record->isVisibleTo(this) && m_record->isEnabled())
        out.append(m_record);
    return out;
}

bool MacroActionList::armedKey(ListControl *control, QKeyEvent *event) {
    const std::optional<int> armed = m_model.armed();
    // With nothing armed the optional differs from any index, so this also covers that case.
    if (!control->isCell() || armed != control->index || event->isAutoRepeat())
        return false;
    const int key = event->key();
    // Tab leaves the cell as it was, as the pointer leaving it does.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    // A key cell takes whatever key comes, Escape and Enter included, since these may be wanted in
    // a macro. Only a mouse button cell treats Escape as a way out.
    if (m_model.actions()[*armed].type == MacroAction::Key) {
        const keys::KeyEventCode code = keys::keyEventCode(
            keys::KeyEventInfo{key, event->modifiers(), event->nativeScanCode(), event->text(),
                               keys::keyPlatformOf(QGuiApplication::platformName())});
        m_model.captureKey(code.code, code.key);
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_model.disarm();
        return true;
    }
    const int button = mouseButtonOfDigit(key);
    // A key that names no button is not used up, so the cell's ordinary commands still work while
    // it is armed.
    if (button < 0)
        return false;
    m_model.captureMouseButton(button);
    return true;
}

// Returns true when the key is used up, even if nothing happened, and false to let it travel on to
// the parent widget.
bool MacroActionList::controlKey(ListControl *control, QKeyEvent *event) {
    const CellKey command = cellKeyCommand(event->key(), event->modifiers());
    const int index = control->index;
    const QList<QWidget *> all = stops();
    const qsizetype at = all.indexOf(control);
    switch (command) {
    case CellKey::Previous:
    case CellKey::Next:
    case CellKey::First:
    case CellKey::Last: {
        if (at < 0 || all.isEmpty())
            return false;
        qsizetype target = at;
        // The ends stop the focus instead of wrapping it round: with six stops, Next on stop 5
        // stays on 5.
        if (command == CellKey::Previous)
            target = std::max<qsizetype>(0, at - 1);
        else if (command == CellKey::Next)
            target = std::min<qsizetype>(all.size() - 1, at + 1);
        else
            target = command == CellKey::First ? 0 : all.size() - 1;
        all[target]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case CellKey::Activate:
        if (control->isCell()) {
            activateCell(index, control);
        } else if (!m_model.recording()) {
            // Set here and not through openInsertMenu(), which marks the menu as opened by the
            // pointer; the flag decides whether the focus follows to the inserted cell.
            m_menuPosition = index;
            m_menuByKeyboard = true;
            // With the first entry already active, Enter picks it without an arrow key first.
            m_menu->setActiveAction(m_menu->actions().value(0));
            m_menu->popup(control->mapToGlobal(QPoint(0, control->height())));
        }
        return true;
    case CellKey::Remove: {
        if (!control->isCell())
            return false;
        m_model.remove(index);
        const int count = int(m_model.actions().size());
        if (count > 0)
            focusCell(std::min(index, count - 1));
        else if (QWidget *insert = insertControl(0))
            insert->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case CellKey::MoveEarlier:
    case CellKey::MoveLater: {
        if (!control->isCell())
            return false;
        const int to = index + (command == CellKey::MoveEarlier ? -1 : 1);
        if (to < 0 || to >= m_model.actions().size())
            return true; // at the end already: nothing moves, and the key is used up
        m_model.move(index, to);
        // A control belongs to an index and not to an action, so the focus has to change controls
        // to follow the moved action.
        focusCell(to);
        return true;
    }
    case CellKey::ToggleMarker:
        if (!control->isCell())
            return false;
        m_model.toggleMarker(index);
        return true;
    case CellKey::None:
        return false;
    }
    return false;
}

void MacroActionList::activateCell(int index, ListControl *control) {
    // The index comes from a control and is checked against the actions, since during a recording
    // the controls are not kept up to date.
    if (m_model.recording() || index < 0 || index >= m_model.actions().size())
        return;
    switch (m_model.actions()[index].type) {
    case MacroAction::Key:
    case MacroAction::MouseButton:
        m_model.arm(index);
        break;
    case MacroAction::Pause:
        m_model.editPause(index);
        break;
    case MacroAction::Move:
        openMoveDialog(index, index);
        break;
    default:
        break;
    }
    Q_UNUSED(control);
}

// The keyboard's counterpart to the pointer leaving a cell. Comparing with the control's own index
// keeps a cell that was armed meanwhile from being disarmed by the one losing the focus.
void MacroActionList::controlFocusOut(ListControl *control) {
    // An armed cell that the keyboard leaves is no longer armed.
    if (control->isCell() && m_model.armed() == control->index && !m_model.recording())
        m_model.disarm();
}

bool MacroActionList::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_pauseEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape puts the earlier text back and then commits it by the usual path, so the field
        // closes and the focus returns to the cell as after Enter. Returning true keeps the key
        // from the field and from the window around it.
        m_pauseEdit->setText(m_pauseBefore);
        commitPause();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace t3orb::ui
