/*
 * Covers its parent widget with a blurred picture of it, a shade, a title, a row of hint cards and
 * a back button. RootScreenModel decides when it shows: its changed signal runs follow(), and the
 * show event that results takes the picture through blurBehind(), which paintEvent then draws. An
 * event filter on the parent keeps size and picture in step with it. The labels are built empty
 * and filled by showTexts(), at first and again at each change of language.
 */
#include "OfflineOverlay.h"

#include "context/DeviceContext.h"
#include "context/actions/RootScreenModel.h"
#include "i18n/Translator.h"
#include "widgets/Assets.h"
#include "widgets/FocusTrap.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr int CardWidth = 280;
constexpr int CardGap = 24;
// Used as a divisor: the picture shrinks to a sixteenth of each side before it grows back, so a
// larger number blurs more.
constexpr int BlurRadius = 16;

// The title and the texts are translation keys, turned into words in showTexts(); the icon is an
// asset path.
struct Hint {
    const char *icon;
    const char *title;
    QList<const char *> texts;
};
// The constructor and showTexts() both walk this list, and the label lists are matched to it by
// position, so it must stay the same for the overlay's life.
const QList<Hint> &hints() {
    static const QList<Hint> all{
        {"svgs/moon.svg", "mouseSleep", {"mouseSleepTip"}},
        {"svgs/cable.svg", "needWired", {"needWiredTip", "needWiredTip2"}},
        {"svgs/wireless.svg", "need24G", {"need24GTip"}},
    };
    return all;
}

QLabel *label(QWidget *parent, int pixelSize, bool semiBold, bool muted) {
    auto *text = new QLabel(parent);
    QFont font = text->font();
    font.setPixelSize(pixelSize);
    if (semiBold)
        font.setWeight(QFont::DemiBold);
    text->setFont(font);
    text->setAlignment(Qt::AlignCenter);
    // A dynamic property that style sheets can select on; it is set before the label is first
    // shown, so the style needs no renewal.
    text->setProperty("muted", muted);
    return text;
}
} // namespace

OfflineOverlay::OfflineOverlay(DeviceContext &context, RootScreenModel &root, QWidget *parent)
    : QWidget(parent), m_context(context), m_root(root) {
    setObjectName(QStringLiteral("offlineOverlay"));
    // paintEvent draws the whole background itself.
    setAttribute(Qt::WA_StyledBackground, false);
    // The page under the overlay takes no key while it shows.
    new FocusTrap(this);

    setStyleSheet(theme::offlineOverlayStyle());
    m_title = label(this, 18, false, false);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    // The cards side by side while the window is wide enough for all three, else in a column.
    auto *cards = new QHBoxLayout;
    cards->setSpacing(CardGap);
    cards->addStretch(1);
    for (const Hint &hint : hints()) {
        auto *card = new QWidget(this);
        card->setObjectName(QStringLiteral("offlineCard"));
        card->setAttribute(Qt::WA_StyledBackground);
        // An upper limit, not a fixed width: the cards may narrow with the window.
        card->setMaximumWidth(CardWidth);
        card->setMinimumHeight(120);
        card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(8);
        auto *icon = new QLabel(card);
        icon->setPixmap(
            assets::pixmap(QString::fromLatin1(hint.icon), {28, 28}, devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        QLabel *title = label(card, 15, true, false);
        column->addWidget(title);
        // Appended in the order of hints(), which showTexts() relies on to find each label again.
        m_cardTitles.append(title);
        for (int i = 0; i < hint.texts.size(); ++i) {
            QLabel *text = label(card, 13, false, true);
            text->setWordWrap(true);
            column->addWidget(text);
            m_cardTexts.append(text);
        }
        // Takes up the spare height, so a card with one text keeps its content at the top beside
        // the card with two.
        column->addStretch(1);
        cards->addWidget(card, 1);
    }
    cards->addStretch(1);

    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("offlineBackToHome"));
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFixedHeight(36);
    m_back->setStyleSheet(theme::offlineBackStyle());
    connect(m_back, &QPushButton::clicked, &root, &RootScreenModel::backToHomeAndRestart);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(m_title);
    layout->addSpacing(28);
    layout->addLayout(cards);
    layout->addSpacing(32);
    layout->addWidget(m_back, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(&context.translator(), &Translator::languageChanged, this, &OfflineOverlay::showTexts);
    connect(&root, &RootScreenModel::changed, this, &OfflineOverlay::follow);
    // No layout of the parent is given this widget, so it learns of a new window size by watching
    // the parent's events.
    if (parent)
        parent->installEventFilter(this);
    showTexts();
    // Without an explicit hide, Qt would show this child together with its parent. follow() then
    // shows it if the model already asks for it.
    hide();
    follow();
}

void OfflineOverlay::showTexts() {
    m_title->setText(m_context.t(QStringLiteral("driverDisconnected")));
    // Runs on across the cards, because m_cardTexts is one flat list: the first card uses index 0,
    // the second 1 and 2, the third 3.
    int text = 0;
    for (int i = 0; i < hints().size(); ++i) {
        m_cardTitles[i]->setText(m_context.t(QString::fromLatin1(hints()[i].title)));
        for (const char *key : hints()[i].texts)
            m_cardTexts[text++]->setText(m_context.t(QString::fromLatin1(key)));
    }
    m_back->setText(m_context.t(QStringLiteral("backToHome")));
    m_back->setAccessibleName(m_back->text());
}

void OfflineOverlay::follow() {
    const bool shown = m_root.offlineOverlayShown();
    // isHidden() tells whether this widget itself was hidden, whereas isVisible() is also false
    // while the window is not shown. Nothing is done when the state already fits, so repeated
    // changed signals do not take the picture again.
    if (shown == !isHidden())
        return;
    if (shown) {
        // Size and stacking are settled before the show event, which takes the picture.
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        raise();
    }
    setVisible(shown);
}

bool OfflineOverlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The size is followed while hidden too; the picture is renewed only while shown, since
        // one taken at the old size would no longer fit. The event still goes on to the parent.
        setGeometry(parentWidget()->rect());
        if (!isHidden())
            blurBehind();
    }
    return QWidget::eventFilter(watched, event);
}

void OfflineOverlay::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // blurBehind() hides and shows this widget itself; the flag keeps that inner show from
    // starting another grab.
    if (!m_grabbing)
        blurBehind();
}

// What the window shows behind the overlay, blurred by scaling it down and up again.
void OfflineOverlay::blurBehind() {
    QWidget *window = parentWidget();
    if (!window || window->size().isEmpty() || m_grabbing)
        return;
    m_grabbing = true;
    // grab() renders the parent with its visible children, so the overlay has to be away or it
    // would appear in its own background.
    setVisible(false);
    const QPixmap behind = window->grab();
    setVisible(true);
    m_grabbing = false;
    // Sizes here are in device pixels: a grab of 1280x800 shrinks to 80x50. The lower bound of 1x1
    // matters for a very flat window, where 7 / 16 rounds to 0 and scaling would give an empty
    // picture.
    const QSize small = (behind.size() / BlurRadius).expandedTo({1, 1});
    m_behind = behind.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .scaled(behind.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With the grab's ratio the picture covers the window in logical pixels: 2560x1600 at ratio 2
    // is drawn as 1280x800.
    m_behind.setDevicePixelRatio(behind.devicePixelRatio());
    update();
}

void OfflineOverlay::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_behind.isNull())
        painter.drawPixmap(0, 0, m_behind);
    // Goes over the picture, and is all that is painted while there is none.
    painter.fillRect(rect(), theme::OverlayShade);
}

} // namespace t3orb::ui
