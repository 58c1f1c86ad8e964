/*
 * Lays out a bar of fixed height whose back button calls RootScreenModel directly, and paints its
 * own background and lower border. The button's text comes from the context's translations:
 * showTexts() sets it once at construction and again whenever the language changes.
 */
#include "TopBar.h"

#include "context/DeviceContext.h"
#include "context/actions/RootScreenModel.h"
#include "i18n/Translator.h"
#include "widgets/Assets.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace t3orb::ui {

namespace {
constexpr int LogoHeight = 40;
}

TopBar::TopBar(DeviceContext &context, RootScreenModel &root, QWidget *parent)
    : QWidget(parent), m_context(context) {
    setFixedHeight(Height);
    setObjectName(QStringLiteral("topBar"));

    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("backToDevices"));
    m_back->setStyleSheet(theme::topBarBackStyle());
    m_back->setIcon(assets::icon(QStringLiteral("svgs/arrow-left.svg")));
    m_back->setIconSize({20, 20});
    m_back->setCursor(Qt::PointingHandCursor);
    QFont title = m_back->font();
    title.setPixelSize(16);
    title.setBold(true);
    m_back->setFont(title);
    connect(m_back, &QPushButton::clicked, &root, &RootScreenModel::backToHome);

    auto *logo = new QLabel(this);
    logo->setStyleSheet(theme::clearLogoStyle());
    const QSize natural = assets::naturalSize(QStringLiteral("logo.png"));
    // An empty size means there is no picture to scale, and would put a zero height under the
    // division below.
    if (!natural.isEmpty()) {
        // Keeps the proportions, multiplying before dividing so that whole numbers lose little:
        // 300x100 becomes 40 * 300 / 100 = 120 wide and 40 high.
        const QSize shown(LogoHeight * natural.width() / natural.height(), LogoHeight);
        logo->setPixmap(assets::pixmap(QStringLiteral("logo.png"), shown, devicePixelRatioF()));
        logo->setFixedSize(shown);
    }
    logo->setAccessibleName(assets::logoName());

    auto *layout = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the row where paintEvent draws the border.
    layout->setContentsMargins(24, 0, 24, 1);
    layout->addWidget(m_back);
    layout->addStretch(1);
    layout->addWidget(logo);

    connect(&context.translator(), &Translator::languageChanged, this, &TopBar::showTexts);
    showTexts();
}

void TopBar::showTexts() {
    m_back->setText(m_context.t(QStringLiteral("myEquipment")));
    m_back->setAccessibleName(m_back->text());
}

void TopBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::Page);
    // Painted after the page colour, over its last row: y = 59 at the height of 60.
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme::TopBarBorder);
}

} // namespace t3orb::ui
