/*
 * Builds, stacks and retires notices that live as child widgets of a window. Toast::show creates
 * one, makes it visible and calls arrange, which gets the visible toasts from shownIn and moves
 * each below the one before it. No separate list is kept: the window's direct children are the
 * list, sorted by m_order. The timer and the cross both end in QWidget::close, whose hide event
 * queues another arrange, and each toast also watches its window for resizes.
 */
#include "Toast.h"

#include "AccessibleRole.h"
#include "Assets.h"
#include "Painting.h"
#include "Theme.h"
#include "ThemeSheets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace t3orb::ui {

namespace {
constexpr int TopMargin = 24;
constexpr int SideMargin = 24;
constexpr int Gap = 10;
constexpr int IconSize = 20;
// Shared by the toasts of all windows; only the comparison between two numbers matters, so gaps
// within one window do no harm.
quint64 nextOrder = 0;

QString iconOf(Toast::Kind kind) {
    switch (kind) {
    case Toast::Kind::Success:
        return QStringLiteral("svgs/toast_success.svg");
    case Toast::Kind::Error:
        return QStringLiteral("svgs/toast_error.svg");
    case Toast::Kind::Info:
        return QStringLiteral("svgs/toast_info.svg");
    case Toast::Kind::Warning:
        return QStringLiteral("svgs/toast_warning.svg");
    }
    return {};
}

QColor edgeOf(Toast::Kind kind) {
    switch (kind) {
    case Toast::Kind::Success:
        return theme::Success;
    case Toast::Kind::Error:
        return theme::Error;
    case Toast::Kind::Warning:
        return theme::Warning;
    case Toast::Kind::Info:
        break;
    }
    return theme::Accent;
}
} // namespace

Toast *Toast::show(QWidget *anyWidgetOfTheWindow, const Notice &notice, bool closable) {
    if (!anyWidgetOfTheWindow)
        return nullptr;
    QWidget *window = anyWidgetOfTheWindow->window();
    auto *toast = new Toast(window, notice, closable);
    // The toast must be visible before arrange runs, because shownIn skips hidden ones and it
    // would get no place in the stack.
    toast->QWidget::show();
    toast->raise();
    arrange(window);
    return toast;
}

Toast::Toast(QWidget *window, const Notice &notice, bool closable)
    : QWidget(window), m_kind(notice.kind), m_place(notice.place), m_timer(new QTimer(this)),
      m_order(nextOrder++), m_topMargin(TopMargin) {
    const QString &title = notice.title;
    const QString &text = notice.text;
    const Kind kind = notice.kind;
    const int durationMs = notice.durationMs;
    // Closing also deletes the toast, so a pointer returned by show must not be used after that
    // without a guard such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground, false);
    setStyleSheet(theme::clearStyle());
    // A notice is an alert to a screen reader, read out when it appears: its title and text.
    setAccessibleRole(this, QAccessible::AlertMessage);
    setAccessibleName(title.isEmpty() || text.isEmpty() ? title + text
                                                        : title + QStringLiteral(": ") + text);

    auto *row = new QHBoxLayout(this);
    // The cross is 24 px wide around a 14 px icon, so it brings 5 px of padding of its own and
    // needs less margin.
    row->setContentsMargins(16, 12, closable ? 8 : 16, 12);
    row->setSpacing(10);
    const qreal ratio = window->devicePixelRatioF();
    const QPixmap picture = assets::pixmap(iconOf(kind), QSize(IconSize, IconSize), ratio);
    if (!picture.isNull()) {
        auto *icon = new QLabel(this);
        icon->setPixmap(picture);
        icon->setFixedSize(IconSize, IconSize);
        row->addWidget(icon, 0, Qt::AlignTop);
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setStyleSheet(theme::textStyle(14, theme::Text, 600));
    m_title->setWordWrap(true);
    m_text = new QLabel(text, this);
    m_text->setStyleSheet(theme::fieldLabelStyle());
    m_text->setWordWrap(true);
    // A hidden label takes neither height nor spacing in the column, so a notice with only one of
    // the two texts stays compact.
    m_title->setVisible(!title.isEmpty());
    m_text->setVisible(!text.isEmpty());
    column->addWidget(m_title);
    column->addWidget(m_text);
    row->addLayout(column, 1);
    if (closable) {
        auto *close = new QToolButton(this);
        // Qt's own word for Close, in the language the program loaded Qt's texts in.
        close->setAccessibleName(QCoreApplication::translate("QPlatformTheme", "Close"));
        close->setIcon(assets::icon(QStringLiteral("svgs/close.svg")));
        close->setIconSize(QSize(14, 14));
        close->setFixedSize(24, 24);
        close->setCursor(Qt::PointingHandCursor);
        close->setAutoRaise(true);
        if (close->icon().isNull())
            close->setText(QStringLiteral("×"));
        connect(close, &QToolButton::clicked, this, &QWidget::close);
        row->addWidget(close, 0, Qt::AlignTop);
    }

    m_timer->setSingleShot(true);
    // A negative time becomes 0, and showEvent starts the timer only above 0, so such a notice
    // stays until something else closes it.
    m_timer->setInterval(std::max(0, durationMs));
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
    window->installEventFilter(this);

    // One width for every notice, so a stack lines up; narrower only in a narrow window.
    const int width = std::min(MaxWidth, std::max(200, window->width() - 32));
    // A window 300 px wide gives 268; below 232 px the floor of 200 takes over.
    setFixedWidth(width);
    // The labels wrap, so the height depends on the width just chosen. No layout of the window
    // sizes the toast, and arrange stacks by height(), so it has to be right before the first
    // arrange.
    resize(width, layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width)
                                                      : sizeHint().height());
}

QString Toast::title() const {
    return m_title->text();
}

QString Toast::text() const {
    return m_text->text();
}

QList<Toast *> Toast::shownIn(QWidget *window) {
    QList<Toast *> toasts;
    if (!window)
        return toasts;
    for (Toast *toast : window->findChildren<Toast *>(Qt::FindDirectChildrenOnly)) {
        if (toast->isVisible())
            toasts.append(toast);
    }
    // raise() changes the order of a parent's children, so the order findChildren returns is not
    // reliable as the order of arrival.
    std::sort(toasts.begin(), toasts.end(),
              [](const Toast *a, const Toast *b) { return a->m_order < b->m_order; });
    return toasts;
}

void Toast::setTopMargin(int pixels) {
    m_topMargin = pixels;
    arrange(window());
}

void Toast::arrange(QWidget *window) {
    const QList<Toast *> toasts = shownIn(window);
    for (const Notice::Place place : {Notice::Place::TopCentre, Notice::Place::TopRight}) {
        // -1 means nothing is placed here yet, so only the first toast's margin counts. With a
        // margin of 24 and a height of 60, the second toast starts at 24 + 60 + 10 = 94.
        int top = -1;
        for (Toast *toast : toasts) {
            if (toast->m_place != place)
                continue;
            if (top < 0)
                top = toast->m_topMargin;
            const int left = place == Notice::Place::TopRight
                                 ? window->width() - toast->width() - SideMargin
                                 : (window->width() - toast->width()) / 2;
            // A 200 px toast centred in a 180 px window would start at -10; the clamp keeps its
            // left edge in view.
            toast->move(std::max(0, left), top);
            top += toast->height() + Gap;
        }
    }
}

void Toast::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    announce(this);
    // start() begins the full interval again, so a toast that was hidden and is shown once more
    // gets its whole time back.
    if (m_timer->interval() > 0)
        m_timer->start();
}

// The restack waits for the event loop instead of moving siblings during the hide. The window is
// the timer's context, so the call is dropped if the window is destroyed first.
void Toast::hideEvent(QHideEvent *event) {
    m_timer->stop();
    QWidget::hideEvent(event);
    // The others close the gap once this one is gone from the list.
    if (QWidget *window = parentWidget())
        QTimer::singleShot(0, window, [window] { arrange(window); });
}

// Only the position follows a resize, as the width was fixed at construction. The base call
// returns false, so the window still handles the event itself.
bool Toast::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        arrange(parentWidget());
    return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = drawBorderedRect(painter, rect(), 10, theme::Raised, theme::PanelBorder);
    // A thin stripe of the kind's colour on the left edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(edgeOf(m_kind));
    // Clipping the full rounded box to its first 3 px makes the stripe follow the rounded corners,
    // which a plain 3 px rectangle would overrun.
    painter.setClipRect(QRectF(box.left(), box.top(), 3, box.height()));
    painter.drawRoundedRect(box, 10, 10);
}

} // namespace t3orb::ui
