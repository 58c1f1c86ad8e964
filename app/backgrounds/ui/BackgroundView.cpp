/*
 * Swaps animations in and out as child widgets that fill the view, and decides when they may run.
 * setBackground drops the old animation and makes a new one, and a failing OpenGL particle field
 * is replaced by a canvas along the same path. Showing, hiding, freezing and window events all end
 * in updateRunning, which works the answer out afresh from the current state. The first show also
 * puts event filters on the top window and its native handle, and through the handle pointer input
 * reaches the animation. Until a name is set there is no animation, so the methods test for null.
 */
#include "BackgroundView.h"

#include "BackgroundCanvas.h"
#include "ParticleGlView.h"

#include "backgrounds/BackgroundsLogging.h"
#include "backgrounds/HomeBackgrounds.h"
#include "backgrounds/ParticleDrawing.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWindow>

namespace t3orb::ui {

namespace {

// How this platform draws the particle field, found with the first particle field the program
// shows (a probe makes an OpenGL context) and said once in the log.
struct ParticleProbe {
    home::ParticleDrawing drawing;
    QString renderer;
};

const ParticleProbe &particleProbe() {
    static const ParticleProbe probe = [] {
        const std::optional<QString> renderer = ParticleGlView::openGlRenderer();
        // An absent renderer is passed on as its own flag, so it stays distinct from a renderer
        // whose name is empty.
        ParticleProbe found{
            home::particleDrawingFor(renderer.has_value(), renderer.value_or(QString())),
            renderer.value_or(QString())};
        qCInfo(lcBackgrounds).noquote()
            << home::describeParticleDrawing(found.drawing, found.renderer);
        return found;
    }();
    return probe;
}

} // namespace

BackgroundView::BackgroundView(QWidget *parent)
    : QWidget(parent), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    setObjectName(QStringLiteral("homeBackground"));
}

// The watched pointers turn null by themselves when the window or its handle goes first. The
// animation widget is a child, so QWidget's destructor deletes it.
BackgroundView::~BackgroundView() {
    if (m_watchedHandle)
        m_watchedHandle->removeEventFilter(this);
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void BackgroundView::setBackground(const QString &name) {
    const QString shown = home::isBackgroundName(name) ? name : home::DefaultBackground;
    // The comparison comes after the fallback: two different unknown names in a row both become
    // the default, and the second leaves the animation alone.
    if (shown == m_name && m_widget)
        return;
    m_name = shown;
    dropAnimation();
    makeAnimation();
}

void BackgroundView::setClock(std::function<qint64()> clock) {
    m_clock = std::move(clock);
}

void BackgroundView::setFrozen(bool frozen) {
    m_frozen = frozen;
    updateRunning();
}

void BackgroundView::step(qint64 now) {
    if (m_animation)
        m_animation->stepFrame(now);
}

bool BackgroundView::isRunning() const {
    return m_animation && m_animation->isRunning();
}

void BackgroundView::dropAnimation() {
    // Deleted at once, not later: its timer and its OpenGL context go with it now.
    delete m_widget;
    // Both pointers name the same object through different bases, so one delete serves both and
    // they must be cleared together.
    m_widget = nullptr;
    m_animation = nullptr;
}

// Expects dropAnimation to have run: the canvas branch below is taken only while m_widget is null.
void BackgroundView::makeAnimation() {
    m_particleInSoftware = false;
    if (m_name == QLatin1String("particle")) {
        const ParticleProbe &probe = particleProbe();
        const bool openGl =
            probe.drawing == home::ParticleDrawing::OpenGl ||
            (m_openGlOnProcessor && probe.drawing == home::ParticleDrawing::SoftwareOpenGlIsCpu);
        if (probe.drawing == home::ParticleDrawing::SoftwareNoOpenGl)
            qCWarning(lcBackgrounds).noquote() << "WebGL not supported";
        if (openGl) {
            auto *view = new ParticleGlView(m_clock, this);
            connect(view, &ParticleGlView::failed, this, &BackgroundView::useSoftwareParticles);
            m_widget = view;
            m_animation = view;
        } else {
            m_particleInSoftware = true;
        }
    }
    // Reached by every other background and by a particle field that is to be drawn in software.
    if (!m_widget) {
        std::unique_ptr<home::BackgroundRandom> random =
            m_seed ? std::make_unique<home::SeededRandom>(*m_seed)
                   : std::make_unique<home::SeededRandom>();
        auto *canvas =
            new BackgroundCanvas(makeBackgroundPainter(m_name, std::move(random)), m_clock, this);
        m_widget = canvas;
        m_animation = canvas;
    }
    // A child made after its parent was shown gets no resize and stays hidden by itself, so size
    // and visibility are set here.
    m_widget->setGeometry(rect());
    m_widget->show();
    updateRunning();
}

void BackgroundView::useSoftwareParticles() {
    // A failure reported twice, or after another background was chosen, changes nothing. m_name
    // stays "particle", so choosing it again keeps the canvas, while leaving and coming back tries
    // OpenGL anew.
    if (m_name != QLatin1String("particle") || m_particleInSoftware)
        return;
    qCInfo(lcBackgrounds).noquote()
        << home::describeParticleDrawing(home::ParticleDrawing::SoftwareShaderError, QString());
    dropAnimation();
    auto *canvas = new BackgroundCanvas(
        makeBackgroundPainter(m_name, std::make_unique<home::SeededRandom>()), m_clock, this);
    m_widget = canvas;
    m_animation = canvas;
    m_particleInSoftware = true;
    m_widget->setGeometry(rect());
    m_widget->show();
    updateRunning();
}

void BackgroundView::updateRunning() {
    if (!m_animation)
        return;
    const QWidget *top = window();
    // A window covered by others or off the screen is not exposed: nothing of it can be seen.
    const QWindow *handle = top->windowHandle();
    // Without a native handle the window counts as not shown.
    const bool shown =
        isVisible() && top->isVisible() && !top->isMinimized() && handle && handle->isExposed();
    m_animation->setRunning(shown && !m_frozen);
}

// Can be called repeatedly: it moves a filter only when the window or handle differs from the
// watched one. If there is no handle yet, the old one is kept.
void BackgroundView::watchWindow() {
    QWidget *top = window();
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    QWindow *handle = top->windowHandle();
    if (handle && handle != m_watchedHandle) {
        if (m_watchedHandle)
            m_watchedHandle->removeEventFilter(this);
        m_watchedHandle = handle;
        handle->installEventFilter(this);
    }
}

void BackgroundView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    watchWindow();
    updateRunning();
}

void BackgroundView::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    updateRunning();
}

void BackgroundView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_widget)
        m_widget->setGeometry(rect());
}

// A click belongs to the background when nothing that acts on clicks lies under it: no button,
// no card, nothing that takes the focus.
bool BackgroundView::landsOnBackground(QPointF windowPosition) const {
    const QWidget *screen = parentWidget();
    if (!screen)
        return true;
    const QWidget *hit = window()->childAt(windowPosition.toPoint());
    if (!hit || (hit != screen && !screen->isAncestorOf(hit)))
        return false;
    // Walks up from the deepest widget hit, so a label inside a button is refused when the walk
    // reaches the button.
    for (const QWidget *w = hit; w && w != screen; w = w->parentWidget()) {
        if (w == this)
            return true;
        // The ClickFocus bit is also part of StrongFocus and WheelFocus; a widget with TabFocus
        // alone lets the click through.
        if (qobject_cast<const QAbstractButton *>(w) || (w->focusPolicy() & Qt::ClickFocus))
            return false;
    }
    return true;
}

// Returns false on every path, so the window and its widgets still get their events.
bool BackgroundView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_watchedWindow) {
        switch (event->type()) {
        case QEvent::WinIdChange:
            // The native window was made anew (the first OpenGL widget in a window does that):
            // the pointer is watched on the new one.
            watchWindow();
            break;
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
            updateRunning();
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == m_watchedHandle && event->type() == QEvent::Expose) {
        updateRunning();
        return false;
    }
    if (watched == m_watchedHandle && m_animation && isVisible()) {
        // Handle events carry window coordinates: with the view at (0, 40), a pointer at (100, 90)
        // becomes (100, 50) for the animation.
        const QPointF origin(mapTo(window(), QPoint(0, 0)));
        switch (event->type()) {
        case QEvent::MouseMove:
            m_animation->pointerMoved(static_cast<QMouseEvent *>(event)->position() - origin,
                                      m_clock());
            break;
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The hit test takes the window position, the animation the shifted one.
            if (mouse->button() == Qt::LeftButton && landsOnBackground(mouse->position()))
                m_animation->pointerPressed(mouse->position() - origin, m_clock());
            break;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate: {
            const auto *touch = static_cast<QTouchEvent *>(event);
            if (!touch->points().isEmpty())
                m_animation->pointerMoved(touch->points().first().position() - origin, m_clock());
            break;
        }
        default:
            break;
        }
    }
    return false;
}

} // namespace t3orb::ui
