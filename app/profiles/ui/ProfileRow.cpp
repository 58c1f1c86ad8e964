/*
 * Draws one profile as a fixed-height row and turns pointer, key and menu input into signals that
 * carry the row's index; it changes no profile itself. The state arrives through showProfile(),
 * which keeps it for paintEvent() and enables or disables the Rename and Delete actions. The F2
 * and Delete keys check those same actions, so menu and keyboard agree on what is allowed. Texts
 * come from retranslate(), which can run again at any time because it reads only stored state.
 */
#include "ProfileRow.h"

#include "i18n/Translator.h"
#include "widgets/AccessibleRole.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace t3orb::ui {

namespace {
constexpr int BarWidth = 4;
constexpr int TextLeft = 28;
constexpr int MoreSize = 28;
} // namespace

ProfileRow::ProfileRow(int index, Translator &translator, QWidget *parent)
    : QWidget(parent), m_index(index), m_translator(translator) {
    setFixedHeight(Height);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // One profile of the list is the one in use: a radio button to a screen reader.
    setAccessibleRole(this, QAccessible::RadioButton);

    m_more = new QToolButton(this);
    m_more->setText(QStringLiteral("…"));
    // Keeps the button out of the focus chain: the row itself holds the focus and opens the menu
    // from keyPressEvent().
    m_more->setFocusPolicy(Qt::NoFocus);
    m_more->setFixedSize(MoreSize, MoreSize);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setStyleSheet(theme::moreButtonStyle());
    // Lets eventFilter() see the pointer enter the button.
    m_more->installEventFilter(this);
    connect(m_more, &QToolButton::clicked, this, &ProfileRow::openMenu);

    m_menu = new QMenu(this);
    m_menu->setStyleSheet(theme::profileMenuStyle());
    // The actions start without text, which retranslate() sets below.
    m_rename = m_menu->addAction(QString(), this, [this] { emit renameRequested(m_index); });
    m_export = m_menu->addAction(QString(), this, [this] { emit exportRequested(m_index); });
    m_programs = m_menu->addAction(QString(), this, [this] { emit programsRequested(m_index); });
    m_delete = m_menu->addAction(QString(), this, [this] { emit deleteRequested(m_index); });
    // Has to come last, as it uses the button and all four actions.
    retranslate();
}

void ProfileRow::retranslate() {
    m_rename->setText(m_translator.t(QStringLiteral("rename")));
    m_export->setText(m_translator.t(QStringLiteral("export")));
    m_programs->setText(m_translator.t(QStringLiteral("profilePrograms")));
    m_delete->setText(m_translator.t(QStringLiteral("delete")));
    nameForScreenReaders();
}

// Runs from both retranslate() and showProfile(), since the texts depend on the language as well
// as on the name and the busy state. A busy profile "Work" is announced as "Work, " and the
// translated word for loading.
void ProfileRow::nameForScreenReaders() {
    setAccessibleName(m_busy ? m_name + QStringLiteral(", ") +
                                   m_translator.t(QStringLiteral("loading"))
                             : m_name);
    // The menu button says what it opens; its description says for which profile.
    m_more->setAccessibleName(m_translator.t(QStringLiteral("moreActions")));
    m_more->setAccessibleDescription(m_name);
    // The keys a row takes, which nothing on the screen shows.
    setAccessibleDescription(m_translator.t(QStringLiteral("profileRowKeys")));
    setToolTip(accessibleDescription());
}

void ProfileRow::showProfile(const QString &name, bool active, bool busy, bool canRename,
                             bool canDelete) {
    m_name = name;
    m_active = active;
    m_busy = busy;
    // Tells assistive tools which radio button is chosen; the bar and the bold name show it on
    // screen.
    setAccessibleSelected(this, active);
    m_rename->setEnabled(canRename);
    m_delete->setEnabled(canDelete);
    nameForScreenReaders();
    update();
}

// Reached by hovering, by clicking and from the keyboard, so a menu that is already open is left
// alone.
void ProfileRow::openMenu() {
    if (m_menu->isVisible())
        return;
    // Lines up the right edges of menu and button, 4 pixels below it. With a menu 160 wide the x
    // offset is 28 - 160 = -132. The size hint serves because a menu not yet shown has no final
    // width.
    m_menu->popup(m_more->mapToGlobal(
        QPoint(m_more->width() - m_menu->sizeHint().width(), m_more->height() + 4)));
}

void ProfileRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_active)
        painter.fillRect(rect(), theme::Panel);
    else if (m_hovered && !m_busy)
        painter.fillRect(rect(), theme::Field);
    // Painted after the background, which would otherwise cover the bar.
    if (m_active)
        painter.fillRect(QRect(0, 0, BarWidth, height()), theme::Accent);
    if (showsFocus(*this)) {
        painter.setPen(QPen(theme::FocusRing, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Inset by one pixel so that the 1.5 pixel pen is not cut off at the widget's edge.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

    QFont font = this->font();
    font.setPixelSize(15);
    font.setBold(m_active);
    painter.setFont(font);
    QColor color = m_active ? theme::Accent : theme::Text;
    if (m_busy)
        color.setAlphaF(0.45);
    painter.setPen(color);
    const int right = m_more->geometry().left() - 8;
    const QString suffix = m_busy ? QStringLiteral(" loading...") : QString();
    const QFontMetrics metrics(font);
    // The suffix gets its width first, so a long name is shortened and the loading note stays
    // whole. In an idle row 300 wide the button starts at 258, the text ends at 250 and the name
    // has 222 pixels. A very narrow row gives a negative number, hence the qMax below.
    const int room = right - TextLeft - metrics.horizontalAdvance(suffix);
    const QString text = metrics.elidedText(m_name, Qt::ElideRight, qMax(room, 0)) + suffix;
    painter.drawText(QRect(TextLeft, 0, right - TextLeft, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
}

void ProfileRow::resizeEvent(QResizeEvent *event) {
    // No layout manages the button, so each resize puts it 14 pixels from the right edge and
    // centres it vertically.
    m_more->move(width() - MoreSize - 14, (height() - MoreSize) / 2);
    QWidget::resizeEvent(event);
}

void ProfileRow::mouseReleaseEvent(QMouseEvent *event) {
    // A press that is dragged off the row and released outside does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(m_index);
    QWidget::mouseReleaseEvent(event);
}

// Keys that end in a plain return stay accepted and do not travel on to the parent. That holds for
// F2 and Delete even while their action is disabled.
void ProfileRow::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clicked(m_index);
        return;
    case Qt::Key_F2:
        if (m_rename->isEnabled())
            emit renameRequested(m_index);
        return;
    case Qt::Key_Delete:
        if (m_delete->isEnabled())
            emit deleteRequested(m_index);
        return;
    case Qt::Key_Menu:
        openMenu();
        return;
    case Qt::Key_F10:
        // Compares for equality, so Ctrl+Shift+F10 goes to the base class.
        if (event->modifiers() == Qt::ShiftModifier)
            openMenu();
        else
            QWidget::keyPressEvent(event);
        return;
    case Qt::Key_Up:
        emit focusMoveRequested(m_index, -1);
        return;
    case Qt::Key_Down:
        emit focusMoveRequested(m_index, 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ProfileRow::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ProfileRow::leaveEvent(QEvent *event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

bool ProfileRow::eventFilter(QObject *watched, QEvent *event) {
    // The menu opens as soon as the pointer rests on "…".
    if (watched == m_more && event->type() == QEvent::Enter)
        openMenu();
    // Passes the event on, so the button still gets its own hover handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace t3orb::ui
