/*
 * Builds the page once in its constructor and from then on only refreshes it. A click goes to the
 * model, the translator or the session's work runner, and its effect comes back as a change
 * signal. Model and device changes lead to showModel; a language change leads to showTexts, which
 * rewrites the menu labels and ends in showModel, so that one call also fills the fresh page. The
 * cards sit outside the layouts: placeCards positions them by hand after each refresh and each
 * resize.
 */
#include "HomeScreen.h"

#include "DeviceCard.h"
#include "backgrounds/ui/BackgroundView.h"

#include "backgrounds/HomeBackgrounds.h"
#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "home/HomeLogging.h"
#include "home/actions/HomeScreenModel.h"
#include "i18n/Languages.h"
#include "i18n/Translator.h"
#include "widgets/Assets.h"
#include "widgets/PaintCache.h"
#include "widgets/Spinner.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
// Room kept on each side of a card, so neighbours stand 32 pixels apart, across and between rows.
constexpr int CardMargin = 16;
constexpr int CardRowMinHeight = 500;
constexpr int LogoHeight = 40;

QPushButton *menuButton(const QString &icon, QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("homeMenuButton"));
    button->setIcon(assets::icon(icon));
    button->setIconSize({16, 16});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

HomeScreen::HomeScreen(AppSession &session, RootScreenModel &root, Features features,
                       QWidget *parent)
    : QWidget(parent), m_session(session),
      m_model(new HomeScreenModel(session, root, std::move(features), this)),
      m_background(new BackgroundView(this)) {
    setObjectName(QStringLiteral("homeScreen"));
    setAttribute(Qt::WA_StyledBackground, false);
    // The background belongs to no layout: it lies beneath its siblings, and resizeEvent stretches
    // it over the whole page.
    m_background->lower();

    auto *logo = new QLabel(this);
    const QSize logoSize = assets::naturalSize(QStringLiteral("logo.png"));
    // An empty size would mean a division by zero below. The label then stays without a picture
    // but still gets its accessible name. A 200 × 80 logo is shown at 100 × 40.
    if (!logoSize.isEmpty()) {
        const QSize shown(LogoHeight * logoSize.width() / logoSize.height(), LogoHeight);
        logo->setPixmap(assets::pixmap(QStringLiteral("logo.png"), shown, devicePixelRatioF()));
        logo->setFixedSize(shown);
    }
    logo->setAccessibleName(assets::logoName());

    setStyleSheet(theme::homeStyle());
    m_backgroundButton = menuButton(QStringLiteral("svgs/image.svg"), this);
    auto *backgroundMenu = new QMenu(m_backgroundButton);
    auto *backgroundChoices = new QActionGroup(backgroundMenu);
    for (const home::Background &background : home::backgrounds()) {
        // Made without text, because the label depends on the language: showTexts looks it up
        // again through the name stored as the action's data. showModel uses the same name to set
        // the tick.
        QAction *action = backgroundMenu->addAction(QString());
        action->setData(background.name);
        action->setCheckable(true);
        backgroundChoices->addAction(action);
        // triggered fires for a user's choice but not for setChecked, so the ticks set in
        // showModel don't come back here as new choices.
        connect(action, &QAction::triggered, this,
                [this, name = background.name] { m_model->chooseBackground(name); });
    }
    m_backgroundButton->setMenu(backgroundMenu);

    m_languageButton = menuButton(QStringLiteral("svgs/globe.svg"), this);
    auto *languageMenu = new QMenu(m_languageButton);
    auto *languageChoices = new QActionGroup(languageMenu);
    for (const Language &language : languages()) {
        if (!language.enabled)
            continue;
        // A language's label is set once, since showTexts doesn't translate it. A disabled
        // language gets no action, so nothing is ticked if such a language is the current one.
        QAction *action = languageMenu->addAction(language.label);
        action->setData(language.code);
        action->setCheckable(true);
        languageChoices->addAction(action);
        connect(action, &QAction::triggered, this, [this, code = language.code] {
            // Nothing is updated here: languageChanged leads to showTexts, which moves the tick
            // and renews the texts.
            m_session.context().translator().changeLanguage(code);
        });
    }
    m_languageButton->setMenu(languageMenu);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(32, 20, 32, 20);
    header->setSpacing(12);
    header->addWidget(logo);
    header->addStretch(1);
    header->addWidget(m_backgroundButton);
    header->addWidget(m_languageButton);

    m_addButton = new QPushButton(this);
    m_addButton->setProperty("accent", true);
    m_addButton->setIcon(assets::icon(QStringLiteral("svgs/add-device.svg")));
    m_addButton->setIconSize({20, 20});
    m_addButton->setMinimumHeight(40);
    m_addButton->setMinimumWidth(180);
    m_addButton->setCursor(Qt::PointingHandCursor);
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        // Only starts the work. The disabled button and the spinner follow from busy() in
        // showModel.
        m_session.work().start(m_model->grantDevice(), lcHome(), "granting a mouse");
    });
    // Turns where the icon stands while a listing or a grant runs.
    m_spinner = new Spinner(m_addButton, 16);
    m_spinner->hide();

    m_countLine = new QLabel(this);
    m_countLine->setObjectName(QStringLiteral("countLine"));
    m_countLine->setAlignment(Qt::AlignCenter);

    m_cardRow = new QWidget(this);
    m_cardRow->setMinimumHeight(CardRowMinHeight);
    m_cardRow->setAttribute(Qt::WA_TranslucentBackground);

    auto *column = new QVBoxLayout;
    column->setSpacing(16);
    column->setContentsMargins(0, 8, 0, 24);
    column->addWidget(m_addButton, 0, Qt::AlignHCenter);
    column->addWidget(m_countLine, 0, Qt::AlignHCenter);
    column->addWidget(m_cardRow, 1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addLayout(header);
    page->addLayout(column, 1);

    // Painted again on every frame of the background behind them: laid down from pictures.
    for (QWidget *still : std::initializer_list<QWidget *>{
             logo, m_backgroundButton, m_languageButton, m_addButton, m_countLine})
        keepPaintedPicture(still);

    connect(m_model, &HomeScreenModel::changed, this, &HomeScreen::showModel);
    DeviceContext &context = session.context();
    connect(&context, &DeviceContext::deviceOnlineMapChanged, this, &HomeScreen::showModel);
    connect(&context.translator(), &Translator::languageChanged, this, &HomeScreen::showTexts);
    // Has to come last: through showModel it touches the buttons, spinner, count line and card row
    // made above.
    showTexts();
}

HomeScreen::~HomeScreen() = default;

// Renews what depends on the language alone, then leaves the other texts to showModel, which
// translates them on each refresh anyway.
void HomeScreen::showTexts() {
    DeviceContext &context = m_session.context();
    for (QAction *action : m_backgroundButton->menu()->actions()) {
        const home::Background background = home::backgroundNamed(action->data().toString());
        action->setText(context.t(background.labelKey));
    }
    const QString code = context.translator().lang();
    // Null for a code that isn't in the list; the translated word for "language" then stands on
    // the button.
    const Language *language = findLanguage(code);
    const QString languageWord = context.t(QStringLiteral("language"));
    m_languageButton->setText(language ? language->label : languageWord);
    // Says what it is for and which language holds now.
    m_languageButton->setAccessibleName(
        language ? languageWord + QStringLiteral(": ") + language->label : languageWord);
    for (QAction *action : m_languageButton->menu()->actions())
        action->setChecked(action->data().toString() == code);
    showModel();
}

// Can be called at any time and as often as signals arrive: it reads the whole state afresh and
// keeps nothing from the last call but the cards and their key.
void HomeScreen::showModel() {
    DeviceContext &context = m_session.context();
    // From here on the entry that was found counts, not the name the model gave, so picture,
    // button text, tick and card colours agree with each other.
    const home::Background background = home::backgroundNamed(m_model->background());
    m_background->setBackground(background.name);
    m_backgroundButton->setText(context.t(background.labelKey));
    m_backgroundButton->setAccessibleName(m_backgroundButton->text());
    for (QAction *action : m_backgroundButton->menu()->actions())
        action->setChecked(action->data().toString() == background.name);

    const bool busy = m_model->busy();
    m_addButton->setEnabled(!busy);
    m_addButton->setIcon(busy ? QIcon() : assets::icon(QStringLiteral("svgs/add-device.svg")));
    m_spinner->setVisible(busy);
    // Placed by hand because the spinner is in no layout, and worked out again each time as the
    // button's height may have changed. A 16-pixel spinner in a 40-pixel button lands at y = 12.
    m_spinner->move(14, (m_addButton->height() - m_spinner->height()) / 2);
    m_addButton->setText(
        context.t(busy ? QStringLiteral("operationing") : QStringLiteral("addDevice")));
    // Stays the same while the visible text changes to the busy wording, so assistive tools keep
    // finding the button under one name.
    m_addButton->setAccessibleName(context.t(QStringLiteral("addDevice")));
    m_countLine->setText(m_model->countLine());

    // Cards are made again only when what they show changed, so a running shimmer is kept.
    const QList<HomeScreenModel::Card> visible = m_model->visibleCards();
    // The key of what the cards show, one line per card in order. A changed address, name, picture
    // or order gives another key and so new cards; a field of the record outside the key doesn't.
    QString shown;
    for (const auto &card : visible)
        shown += card.address + u'|' + card.productName + u'|' + card.productImg + u'\n';
    if (shown != m_shownCards) {
        m_shownCards = shown;
        qDeleteAll(m_cards);
        m_cards.clear();
        for (const HomeScreenModel::Card &record : visible) {
            auto *card = new DeviceCard(record.productName, record.productImg, m_cardRow);
            // The record is captured by value because the list it comes from ends with this call,
            // while the card lives on.
            connect(card, &DeviceCard::clicked, this,
                    [this, record] { m_model->openCard(record); });
            // A child added to a parent that is already visible stays hidden until it is shown.
            card->show();
            m_cards.append(card);
        }
    }
    // Done for kept cards too: choosing another background changes the colours without changing
    // the key.
    for (DeviceCard *card : std::as_const(m_cards))
        card->setColours(QColor(background.cardFill), QColor(background.cardShimmer));
    placeCards();
    update();
}

void HomeScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    placeCards();
}

// The cards in rows, each row centred, wrapping at the screen's width.
void HomeScreen::placeCards() {
    const int width = m_cardRow->width();
    // Starts with one empty row so that last() is valid. Without cards that row places nothing.
    QList<QList<DeviceCard *>> rows(1);
    int rowWidth = 0;
    for (DeviceCard *card : std::as_const(m_cards)) {
        const int cardWidth = card->sizeHint().width() + 2 * CardMargin;
        // Cards 200 wide take 232 each: in a width of 700 three fit (696) and the fourth wraps.
        // The test for a non-empty row gives a card wider than the screen a row of its own without
        // leaving an empty one before it.
        if (rowWidth > 0 && rowWidth + cardWidth > width) {
            rows.append(QList<DeviceCard *>());
            rowWidth = 0;
        }
        rows.last().append(card);
        rowWidth += cardWidth;
    }
    int y = CardMargin;
    for (const auto &row : std::as_const(rows)) {
        int total = 0;
        int height = 0;
        for (DeviceCard *card : row) {
            total += card->sizeHint().width() + 2 * CardMargin;
            height = qMax(height, card->sizeHint().height());
        }
        // Half of what is left over, plus the first card's margin: (700 - 696) / 2 + 16 = 18. If
        // one card is wider than the row, the start moves left and the card sticks out on both
        // sides.
        int x = (width - total) / 2 + CardMargin;
        for (DeviceCard *card : row) {
            card->setGeometry(QRect(QPoint(x, y), card->sizeHint()));
            x += card->sizeHint().width() + 2 * CardMargin;
        }
        // The tallest card sets the row's height, so cards of different heights don't run into the
        // next row.
        y += height + 2 * CardMargin;
    }
}

} // namespace t3orb::ui
