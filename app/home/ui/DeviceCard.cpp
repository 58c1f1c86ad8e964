#include "DeviceCard.h"

#include "backgrounds/HomeBackgrounds.h"
#include "backgrounds/ui/FrameLoop.h"
#include "widgets/Assets.h"
#include "widgets/Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace t3orb::ui {

namespace {
constexpr int Padding = 24;
constexpr int Radius = 16;
constexpr int Border = 4;
constexpr int Raise = 5;
constexpr int NameHeight = 30;
constexpr int NameGap = 12;
constexpr int GlowWidth = 16;

QFont nameFont(QFont font) {
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

DeviceCard::DeviceCard(const QString &name, const QString &pictureLocation, QWidget *parent)
    : QAbstractButton(parent), m_picture(pictureLocation), m_loop(new FrameLoop(this, [this] {
          const qint64 ms = m_turning.elapsed() % TurnMs;
          m_turnDegrees = 360.0 * static_cast<double>(ms) / TurnMs;
          update();
          return true;
      })) {
    setLightStops();
    setText(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

bool DeviceCard::shimmerRunning() const {
    return m_loop->isRunning();
}

void DeviceCard::setColours(const QColor &fill, const QColor &shimmer) {
    m_fill = fill;
    m_shimmer = shimmer;
    setLightStops();
    update();
}

// A third of a turn fading in and out of the shimmer colour.
void DeviceCard::setLightStops() {
    QColor clear = m_shimmer;
    clear.setAlpha(0);
    m_light.setStops({{0.0, clear}, {0.15, m_shimmer}, {0.30, clear}, {1.0, clear}});
}

QSize DeviceCard::sizeHint() const {
    const QSize picture = assets::naturalSize(m_picture);
    const int pictureHeight = picture.isEmpty()
                                  ? PictureWidth
                                  : PictureWidth * picture.height() / qMax(1, picture.width());
    return {Width, Raise + Padding + NameHeight + NameGap + pictureHeight + Padding};
}

void DeviceCard::showEvent(QShowEvent *event) {
    QAbstractButton::showEvent(event);
    m_turning.start();
    m_turnDegrees = 0;
    m_loop->setRunning(true);
}

void DeviceCard::hideEvent(QHideEvent *event) {
    m_loop->setRunning(false);
    QAbstractButton::hideEvent(event);
}

void DeviceCard::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

// Enter opens the mouse as Space does.
void DeviceCard::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DeviceCard::leaveEvent(QEvent *event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DeviceCard::paintEvent(QPaintEvent *) {
    m_loop->painted();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card sits raised above its place; the space below it is its shadow.
    const QRectF card = QRectF(rect()).adjusted(0, 0, 0, -Raise);
    QRectF shadow = card.translated(0, Raise);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::CardShadow);
    painter.drawRoundedRect(shadow, Radius, Radius);

    // The running light, as a picture redrawn for each turn of the light.
    const qreal ratio = devicePixelRatioF();
    const QSize device = (card.size() * ratio).toSize();
    if (m_light.deviceSize() != device || m_light.pixelRatio() != ratio)
        m_light.prepare(device, ratio, QPointF(device.width(), device.height()) / 2);
    painter.setBrush(theme::CardSheen);
    painter.drawRoundedRect(card, Radius, Radius);
    painter.setBrushOrigin(card.topLeft());
    painter.setBrush(QBrush(m_light.draw(-m_turnDegrees)));
    painter.drawRoundedRect(card, Radius, Radius);
    painter.setBrushOrigin(0, 0);

    const QRectF inner = card.adjusted(Border, Border, -Border, -Border);
    QColor fill = m_fill;
    fill.setAlphaF(0.9);
    painter.setBrush(fill);
    painter.drawRoundedRect(inner, Radius - Border, Radius - Border);

    if (m_hovered || hasFocus()) {
        QPainterPath clip;
        clip.addRoundedRect(inner, Radius - Border, Radius - Border);
        painter.save();
        painter.setClipPath(clip);
        painter.setBrush(Qt::NoBrush);
        QColor glow(home::CardGlow);
        for (int i = 0; i < GlowWidth; ++i) {
            glow.setAlphaF(0.55 * (1.0 - double(i) / GlowWidth) * (1.0 - double(i) / GlowWidth));
            painter.setPen(QPen(glow, 1.5));
            painter.drawRoundedRect(inner.adjusted(i, i, -i, -i), Radius - Border, Radius - Border);
        }
        painter.restore();
    }

    painter.setFont(nameFont(font()));
    painter.setPen(theme::Text);
    const QRectF nameBox(card.left() + Padding, card.top() + Padding, card.width() - 2 * Padding,
                         NameHeight);
    const QString name =
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(nameBox.width()));
    painter.drawText(nameBox, Qt::AlignCenter, name);

    const QSize natural = assets::naturalSize(m_picture);
    if (natural.isEmpty())
        return;
    const QSize size(PictureWidth, PictureWidth * natural.height() / qMax(1, natural.width()));
    const QPixmap picture = assets::pixmap(m_picture, size, devicePixelRatioF());
    const QPointF at(card.center().x() - size.width() / 2.0, nameBox.bottom() + NameGap);
    painter.drawPixmap(at, picture);
}

} // namespace t3orb::ui
