/*
 * Paints a card as three still layers with a turning light among them, and keeps the light moving
 * while the card is shown. The frame callback turns the clock into an angle and asks for a
 * repaint; paintEvent() rebuilds the layers if their key has changed, then has ConicLight put the
 * light in its place. The layers share cardRect() and the constants below, so their edges meet.
 * Hover, focus, font, text, size and fill reach the light through that key.
 */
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
          // The angle comes from the clock and not from a count of frames, so late frames do not
          // slow the light: after 5000 ms it is at 1000 of 4000 ms, or 90 degrees.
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
    // The shimmer is not part of the layers' key, so the light must be told here; a new fill is
    // noticed by the next paint.
    setLightStops();
    update();
}

// A third of a turn fading in and out of the shimmer colour.
void DeviceCard::setLightStops() {
    // The clear stops keep the shimmer's own red, green and blue, so the stops differ in alpha
    // alone and ConicLight takes its path for one colour.
    QColor clear = m_shimmer;
    clear.setAlpha(0);
    m_light.setStops({{0.0, clear}, {0.15, m_shimmer}, {0.30, clear}, {1.0, clear}});
}

QSize DeviceCard::sizeHint() const {
    const QSize picture = assets::naturalSize(m_picture);
    // A picture without a size is reckoned as a square. One of 400 by 200 becomes 160 by 80, which
    // makes the card 5 + 24 + 30 + 12 + 80 + 24 = 175 high; overLayer() scales it by the same
    // rule.
    const int pictureHeight = picture.isEmpty()
                                  ? PictureWidth
                                  : PictureWidth * picture.height() / qMax(1, picture.width());
    return {Width, Raise + Padding + NameHeight + NameGap + pictureHeight + Padding};
}

void DeviceCard::showEvent(QShowEvent *event) {
    QAbstractButton::showEvent(event);
    // The clock must run before the loop does, as the frame callback reads it.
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
    // Only the light moves: what lies under it and over it is drawn once for each look of the
    // card, and each frame lays the three down together as one picture.
    const qreal ratio = devicePixelRatioF();
    // The key for the layers: what they read that can change after construction. m_picture is left
    // out because it is set once. The default ratio of 0 matches no real one, so the first paint
    // builds them.
    const Layers layers{(QSizeF(size()) * ratio).toSize(),
                        ratio,
                        m_hovered || hasFocus(),
                        m_fill.rgba(),
                        font().key(),
                        text()};
    if (layers != m_layers) {
        m_layers = layers;
        // prepare() has to come before setLayers(), which uses its size and angles. The centre is
        // scaled because the light works in device pixels.
        m_light.prepare(layers.device, ratio, cardRect().center() * ratio);
        m_light.setLayers(underLayer(layers.device, ratio), shapeLayer(layers.device, ratio),
                          overLayer(layers.device, ratio, layers.glowing));
    }
    QPainter painter(this);
    // The minus sign turns the light clockwise, as gradient angles grow counter-clockwise.
    painter.drawImage(QPointF(), m_light.drawBetween(-m_turnDegrees));
}

QRectF DeviceCard::cardRect() const {
    return QRectF(rect()).adjusted(0, 0, 0, -Raise);
}

namespace {

QImage clearLayer(QSize device, qreal ratio, QImage::Format format) {
    QImage layer(device, format);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    return layer;
}

} // namespace

// The shadow in the space below the card, and the card's sheen.
QImage DeviceCard::underLayer(QSize device, qreal ratio) const {
    QImage layer = clearLayer(device, ratio, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = cardRect();
    painter.setBrush(theme::CardShadow);
    painter.drawRoundedRect(card.translated(0, Raise), Radius, Radius);
    painter.setBrush(theme::CardSheen);
    painter.drawRoundedRect(card, Radius, Radius);
    return layer;
}

// Where the light shows: the card's rounded outline.
QImage DeviceCard::shapeLayer(QSize device, qreal ratio) const {
    QImage layer = clearLayer(device, ratio, QImage::Format_Alpha8);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Alpha8 keeps no colour: opaque black means full cover, and the smoothed edge gives the
    // values between.
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(cardRect(), Radius, Radius);
    return layer;
}

// The inside of the card over the light: its fill, the glow while the pointer or the focus is
// on it, the name and the picture.
QImage DeviceCard::overLayer(QSize device, qreal ratio, bool glowing) const {
    QImage layer = clearLayer(device, ratio, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = cardRect();
    const QRectF inner = card.adjusted(Border, Border, -Border, -Border);
    QColor fill = m_fill;
    // Replaces the fill's own alpha. A tenth of the light shows through, so the inside of the card
    // is redrawn with the light too and not just its border.
    fill.setAlphaF(0.9);
    painter.setBrush(fill);
    painter.drawRoundedRect(inner, Radius - Border, Radius - Border);

    if (glowing) {
        QPainterPath clip;
        clip.addRoundedRect(inner, Radius - Border, Radius - Border);
        painter.save();
        painter.setClipPath(clip);
        painter.setBrush(Qt::NoBrush);
        QColor glow(home::CardGlow);
        for (int i = 0; i < GlowWidth; ++i) {
            // Each outline lies one pixel further in, and its alpha falls with the square of the
            // distance left: 0.55 at the edge, 0.1375 at i = 8 and about 0.002 at i = 15.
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
        return layer;
    const QSize size(PictureWidth, PictureWidth * natural.height() / qMax(1, natural.width()));
    const QPixmap picture = assets::pixmap(m_picture, size, ratio);
    const QPointF at(card.center().x() - size.width() / 2.0, nameBox.bottom() + NameGap);
    painter.drawPixmap(at, picture);
    return layer;
}

} // namespace t3orb::ui
