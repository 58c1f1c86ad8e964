#include "MacroActionList.h"

#include "MacroPictures.h"
#include "MouseButtonNumber.h"
#include "MoveDialog.h"

#include "i18n/Translator.h"
#include "keys/KeyEventCode.h"
#include "keys/KeyTables.h"
#include "macros/actions/MacroEditorModel.h"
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

namespace t3orb::ui {

namespace {

constexpr int MinCellWidth = 60;
constexpr int CellPadding = 14;
constexpr int ButtonSize = 18;
constexpr int RowHeight =
    MacroActionList::MarkerHeight * 2 + MacroActionList::CellHeight + MacroActionList::RowGap;

QFont cellFont(const QWidget &widget) {
    QFont font = widget.font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}

bool isPress(const MacroAction &action) {
    return action.action == u"keydown" || action.action == u"mousedown";
}

} // namespace

MacroActionList::MacroActionList(MacroEditorModel &model, Translator &translator, QWidget *parent)
    : QWidget(parent), m_model(model), m_translator(translator) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("actions"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_record = new QPushButton(this);
    m_record->setObjectName(QStringLiteral("recordButton"));
    m_record->setCursor(Qt::PointingHandCursor);
    m_record->setFixedHeight(CellHeight);
    connect(m_record, &QPushButton::clicked, this, [this] { m_model.toggleRecording(); });

    m_pauseEdit = new QLineEdit(this);
    m_pauseEdit->setObjectName(QStringLiteral("pauseEditor"));
    m_pauseEdit->setAlignment(Qt::AlignCenter);
    m_pauseEdit->setMaxLength(6);
    m_pauseEdit->setStyleSheet(theme::pauseFieldStyle());
    m_pauseEdit->hide();
    connect(m_pauseEdit, &QLineEdit::editingFinished, this, &MacroActionList::commitPause);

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
        const auto kind = entry.kind;
        connect(action, &QAction::triggered, this, [this, kind] {
            if (kind)
                m_model.insert(m_menuPosition, *kind);
            else
                openMoveDialog(std::nullopt, m_menuPosition);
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
    refresh();
}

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
        if (code.isEmpty())
            return m_model.armed() == index ? QStringLiteral("…") : QStringLiteral("?");
        return keys::recordedKeyLabel(code, action.keyChar.value_or(QString()));
    }
    case MacroAction::Pause:
        return QStringLiteral("%1ms").arg(action.delay.value_or(0));
    case MacroAction::Move: {
        const auto move = shownMove(action.webCode).value_or(std::pair(1, 1));
        return QStringLiteral("X %1  Y %2").arg(move.first, 0, 10).arg(move.second, 0, 10);
    }
    default:
        return {};
    }
}

MacroActionList::Layout MacroActionList::layoutFor(int width) const {
    Layout layout;
    // Room on the left for the whole "+" that inserts before the first cell of a row.
    const int left = ColumnGap / 2 + ButtonSize / 2 + 1;
    const int right = std::max(width - ColumnGap / 2, left + MinCellWidth);
    int x = left;
    int row = 0;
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
    if (count == 0 && !m_model.recording())
        layout.emptyInsert = place(CellHeight);
    const int recordWidth =
        std::max(m_record->sizeHint().width(),
                 QFontMetrics(m_record->font()).horizontalAdvance(m_record->text()) + 56);
    layout.record = place(recordWidth);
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

QRect MacroActionList::cellRect(int index) const {
    if (index < 0)
        return m_layout.emptyInsert;
    return index < m_layout.cells.size() ? m_layout.cells[index] : QRect();
}

QRect MacroActionList::removeRect(int index) const {
    const QRect cell = cellRect(index);
    return {cell.right() - ButtonSize / 2, cell.top() - ButtonSize / 2, ButtonSize, ButtonSize};
}

QRect MacroActionList::insertRect(int index, bool after) const {
    const QRect cell = cellRect(index);
    const int x = after ? cell.right() + ColumnGap / 2 : cell.left() - ColumnGap / 2;
    return {x - ButtonSize / 2, cell.center().y() - ButtonSize / 2, ButtonSize, ButtonSize};
}

QRect MacroActionList::markerRect(int index) const {
    const QRect cell = cellRect(index);
    if (index < 0 || index >= m_model.actions().size())
        return {};
    const bool press = isPress(m_model.actions()[index]);
    const int y = press ? cell.bottom() + 1 : cell.top() - MarkerHeight;
    return {cell.center().x() - 12, y, 24, MarkerHeight};
}

void MacroActionList::refresh() {
    m_record->setText(m_translator.t(m_model.recordButtonKey()));
    m_record->setAccessibleName(m_record->text());
    const bool recording = m_model.recording();
    m_record->setStyleSheet(theme::recordButtonStyle(recording));
    m_layout = layoutFor(width());
    m_record->setGeometry(m_layout.record);
    if (m_hover >= m_model.actions().size())
        m_hover = -1;
    placePauseEditor();
    updateGeometry();
    update();
}

void MacroActionList::resizeEvent(QResizeEvent *) {
    m_layout = layoutFor(width());
    m_record->setGeometry(m_layout.record);
    placePauseEditor();
}

void MacroActionList::placePauseEditor() {
    const std::optional<int> editing = m_model.editingPause();
    if (!editing || m_model.recording() || *editing >= m_layout.cells.size()) {
        m_pauseIndex.reset();
        m_pauseEdit->hide();
        return;
    }
    const bool opening = m_pauseIndex != editing || !m_pauseEdit->isVisible();
    m_pauseIndex = editing;
    m_pauseEdit->setGeometry(m_layout.cells[*editing]);
    if (opening) {
        const qint64 delay = m_model.actions()[*editing].delay.value_or(0);
        m_pauseEdit->setText(delay == 0 ? QString() : QString::number(delay));
        m_pauseEdit->show();
        m_pauseEdit->setFocus();
        m_pauseEdit->selectAll();
    }
}

void MacroActionList::commitPause() {
    if (!m_pauseIndex)
        return;
    const int index = *m_pauseIndex;
    m_pauseIndex.reset();
    m_pauseEdit->hide();
    m_model.commitPause(index, m_pauseEdit->text());
}

int MacroActionList::cellAt(const QPoint &point) const {
    for (int i = 0; i < m_layout.cells.size(); ++i) {
        if (m_layout.cells[i].contains(point))
            return i;
    }
    return -1;
}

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
        if (m_layout.cells[i].intersects(dirty))
            paintCell(painter, i, m_layout.cells[i]);
    }

    if (m_dragging && m_dropOn >= 0 && m_pressed && m_dropOn != *m_pressed) {
        const QRect target = m_layout.cells[m_dropOn];
        const bool before = m_dropOn < *m_pressed;
        const int x = before ? target.left() - ColumnGap / 2 : target.right() + ColumnGap / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::Accent);
        painter.drawRoundedRect(QRectF(x - 1.5, target.top() - 4, 3, target.height() + 8), 1.5,
                                1.5);
    }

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
        const int w = 20 + 6 + metrics.horizontalAdvance(label);
        const QRect icon(rect.center().x() - w / 2, rect.center().y() - 10, 20, 20);
        if (action.type == MacroAction::Pause)
            macropictures::clock(painter, icon, theme::TextSoft);
        else
            macropictures::moveArrows(painter, icon, theme::TextSoft);
        painter.setPen(text);
        painter.drawText(QRect(icon.right() + 7, rect.top(), w, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
        break;
    }
    default:
        painter.setPen(theme::TextMuted);
        painter.drawText(rect, Qt::AlignCenter, QString::number(action.type));
        break;
    }
    if (action.type == MacroAction::Key || action.type == MacroAction::MouseButton) {
        const bool press = isPress(action);
        macropictures::marker(painter, markerRect(index).adjusted(5, 2, -5, -2), press,
                              press ? theme::Accent : theme::ReleaseMarker);
    }
    painter.restore();
}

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
        m_model.captureMouseButton(mouseButtonNumber(event->button()));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = cell;
    m_pressAt = at;
    m_dragging = false;
}

void MacroActionList::mouseMoveEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton) && !m_model.recording()) {
        if (!m_dragging && (at - m_pressAt).manhattanLength() >= DragDistance)
            m_dragging = true;
        if (m_dragging) {
            m_dropOn = cellAt(at);
            update();
            return;
        }
    }
    const int zone = hoverZoneAt(at);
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
    if (cellAt(at) != *pressed || m_model.recording())
        return;
    const MacroAction &action = m_model.actions()[*pressed];
    switch (action.type) {
    case MacroAction::Key:
    case MacroAction::MouseButton:
        m_model.arm(*pressed);
        setFocus();
        break;
    case MacroAction::Pause:
        m_model.editPause(*pressed);
        break;
    case MacroAction::Move:
        openMoveDialog(*pressed, *pressed);
        break;
    default:
        break;
    }
}

void MacroActionList::leaveEvent(QEvent *) {
    if (m_model.armed() && *m_model.armed() == m_hover)
        m_model.disarm();
    m_hover = -1;
    update();
}

void MacroActionList::keyPressEvent(QKeyEvent *event) {
    const std::optional<int> armed = m_model.armed();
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
    m_menuPosition = position;
    m_menu->popup(at);
}

void MacroActionList::openMoveDialog(std::optional<int> index, int insertAt) {
    if (m_model.recording())
        return;
    std::optional<QString> text;
    std::optional<qint64> delay;
    if (index) {
        const MacroAction &action = m_model.actions()[*index];
        const QString moveText = action.webCode.toString();
        text = moveText.isEmpty() ? QStringLiteral("{x:1,y:1}") : moveText;
        delay = action.delay;
    }
    auto *dialog = new MoveDialog(m_translator, moveFieldsOf(text, delay), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_moveDialog = dialog;
    connect(dialog, &MoveDialog::confirmedMove, this, [this, index, insertAt](const MoveFields &f) {
        if (index)
            m_model.setMove(*index, f);
        else
            m_model.insertMove(insertAt, f);
    });
    dialog->open();
}

} // namespace t3orb::ui
