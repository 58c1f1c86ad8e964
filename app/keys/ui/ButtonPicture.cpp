/*
 * Draws the mouse with a label at each hotspot, lines to the labels, a hover menu and the button
 * that restores all defaults. Label signals go to the model as select, hover and drop; refresh()
 * reads the model back into the widgets and ends in placeAll(), which positions everything and
 * finishes with placeMenu(). Labels are made anew when the model's hotspots differ from the copy
 * in m_shownHotspots. One timer closes the menu: entering a label or the menu stops it, leaving
 * either starts it, and closeMenuNow() decides when it runs out.
 */
#include "ButtonPicture.h"

#include "HotspotLabel.h"
#include "HotspotLinks.h"
#include "HotspotMenu.h"

#include "base/ClockTimeout.h"
#include "widgets/KeepFocus.h"
#include "widgets/MouseBodyView.h"
#include "widgets/ThemeSheets.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

namespace t3orb::ui {

namespace {
// Room beside the picture box for the labels that stand left and right of the mouse.
constexpr QMargins Overhang{270, 12, 270, 8};
constexpr double Lift = 0.44; // the box's top stands this share of its height above the centre
constexpr int RestoreGap = 20;
constexpr int RestoreHeight = 40;
constexpr int RestoreMinWidth = 200;
constexpr int MenuGap = 4;
} // namespace

ButtonPicture::ButtonPicture(ButtonScreenModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_body(new MouseBodyView(this)), m_links(new HotspotLinks),
      m_menu(new HotspotMenu), m_restoreAll(new QPushButton(this)) {
    // The delay gives the pointer time to cross the gap between a label and its menu.
    m_closeMenu =
        std::make_unique<ClockTimeout>(m_model.clock(), MenuGraceMs, [this] { closeMenuNow(); });
    m_body->setOverhang(Overhang);
    m_body->resize(m_body->sizeHint());
    m_body->addOverlay(m_links);
    // The links cover the whole body, overhang included, while hotspot positions count from the
    // picture box, so they also need the box's corner.
    m_links->setGeometry(m_body->rect());
    m_links->setBoxOrigin(m_body->boxRect().topLeft());
    m_body->addOverlay(m_menu);
    m_menu->hide();

    m_restoreAll->setFixedHeight(RestoreHeight);
    m_restoreAll->setCursor(Qt::PointingHandCursor);
    m_restoreAll->setStyleSheet(theme::restoreAllStyle());
    connect(m_restoreAll, &QPushButton::clicked, this, &ButtonPicture::restoreAllClicked);

    connect(m_menu, &HotspotMenu::entered, this, [this] { m_closeMenu->stop(); });
    connect(m_menu, &HotspotMenu::left, this, &ButtonPicture::closeMenuLater);
    connect(m_menu, &HotspotMenu::chosen, this, [this](ButtonScreenModel::MenuAction action) {
        // Read before the focus moves, because focusing a label calls hover() and can change which
        // menu the model shows.
        const int index = m_model.menuShown();
        m_closeMenu->stop();
        // Chosen from the keyboard: the focus goes back to the hotspot acted on before the menu
        // closes, or Qt would hand it to the next hotspot, which would light up with its menu.
        QWidget *focus = QApplication::focusWidget();
        if (HotspotLabel *owner = label(index); owner && focus && m_menu->isAncestorOf(focus))
            owner->setFocus(Qt::OtherFocusReason);
        if (index >= 0)
            m_model.chooseMenuAction(index, action);
    });
    // A hotspot lights up and opens its menu when the user moves the focus onto it. When the
    // focus only lands there because the control that had it went away (hidden, disabled, or
    // behind a dialog that closed), the hotspot stays as it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // The application reports focus changes for all its widgets; only labels of this picture
        // matter.
        auto *landed = qobject_cast<HotspotLabel *>(now);
        if (!landed || !m_labels.contains(landed))
            return;
        // Qt sends this signal after the focus-in event, so the label may already be hovered and
        // unhover() takes that back. `old` is null when no widget had the focus before. A label
        // under the pointer stays lit in either case.
        const bool movedByUser = old && old->isVisible() && old->isEnabled();
        if (!movedByUser && !landed->underMouse())
            m_model.unhover(landed->index());
    });
    rebuildLabels();
}

// Null for -1 and for an index without a label; callers rely on this to find out that there is no
// owner.
HotspotLabel *ButtonPicture::label(int index) const {
    for (HotspotLabel *label : m_labels) {
        if (label->index() == index)
            return label;
    }
    return nullptr;
}

void ButtonPicture::retranslate(const QString &restoreAllText) {
    m_restoreAll->setText(restoreAllText);
    m_restoreAll->setAccessibleName(restoreAllText);
    // A text 180 px wide gives 180 + 64 = 244 px; one of 100 px would give 164 and gets the
    // minimum of 200.
    m_restoreAll->setMinimumWidth(
        qMax(RestoreMinWidth, m_restoreAll->fontMetrics().horizontalAdvance(restoreAllText) + 64));
    refresh();
}

void ButtonPicture::rebuildLabels() {
    // Deleting the labels also ends their connections, so nothing has to be disconnected.
    qDeleteAll(m_labels);
    m_labels.clear();
    m_shownHotspots = m_model.hotspots();
    m_links->setHotspots(m_shownHotspots);
    // The hotspots follow Restore All Defaults in Tab order (they are made again later).
    QWidget *previous = m_restoreAll;
    for (const keys::Hotspot &spot : std::as_const(m_shownHotspots)) {
        auto *label = new HotspotLabel(spot.index);
        m_body->addOverlay(label);
        const int index = spot.index;
        connect(label, &HotspotLabel::clicked, this, [this, index] { m_model.select(index); });
        connect(label, &HotspotLabel::entered, this, [this, index] {
            m_closeMenu->stop();
            m_model.hover(index);
        });
        // Keyboard focus acts like the pointer, so the menu can be reached without a mouse.
        connect(label, &HotspotLabel::focused, this, [this, index] {
            m_closeMenu->stop();
            m_model.hover(index);
        });
        connect(label, &HotspotLabel::left, this, &ButtonPicture::closeMenuLater);
        connect(label, &HotspotLabel::unfocused, this, &ButtonPicture::closeMenuLater);
        connect(label, &HotspotLabel::dropped, this,
                [this, index](const QByteArray &payload) { m_model.drop(index, payload); });
        connect(label, &HotspotLabel::stepFocus, this, [this, label](int direction) {
            const qsizetype at = m_labels.indexOf(label);
            const qsizetype count = m_labels.size();
            // Wraps at both ends. Adding count keeps the left side of % from going negative: with
            // 6 labels, a step of -1 from 0 gives 5, and +1 from 5 gives 0.
            m_labels[(at + direction + count) % count]->setFocus(Qt::TabFocusReason);
        });
        setTabOrder(previous, label);
        previous = label;
        m_labels.append(label);
    }
    // The labels were added after the menu and would otherwise be stacked above it.
    m_menu->raise();
}

void ButtonPicture::refresh() {
    // Comes first, since the loop below and placeAll() need labels that match the current
    // hotspots.
    if (m_model.hotspots() != m_shownHotspots)
        rebuildLabels();
    const bool shown = m_model.hasKeys();
    m_body->setVisible(shown);
    m_restoreAll->setVisible(shown);
    if (!shown)
        return;
    const int selected = m_model.selected();
    const int hovered = m_model.hovered();
    QSet<int> lit;
    for (HotspotLabel *label : std::as_const(m_labels)) {
        const int index = label->index();
        label->setText(m_model.buttonLabel(index));
        label->setAccessibleName(m_model.buttonName(index));
        label->setAccessibleDescription(m_model.buttonLabel(index));
        label->setSelected(index == selected);
        label->setHot(index == hovered);
        if (index == selected || index == hovered)
            lit.insert(index);
    }
    // At most two hotspots are lit, the selected and the hovered one; the set merges them when
    // they are the same.
    m_links->setLit(lit);
    setEnabledKeepingFocus(m_restoreAll, !m_model.allAtDefault());
    m_restoreAll->setCursor(m_restoreAll->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    placeAll();
}

void ButtonPicture::placeAll() {
    const QRect box = m_body->boxRect();
    // The box is centred across and sits slightly below the middle: in a widget 700 px high, a box
    // of 500 starts at 350 - 220 = 130.
    const QPoint boxTopLeft(qRound(width() / 2.0 - box.width() / 2.0),
                            qRound(height() / 2.0 - Lift * box.height()));
    // Subtracting the box's corner puts the box itself on that point and lets the overhang reach
    // outwards.
    m_body->move(boxTopLeft - box.topLeft());
    for (HotspotLabel *label : std::as_const(m_labels)) {
        const auto spot =
            std::find_if(m_shownHotspots.cbegin(), m_shownHotspots.cend(),
                         [&](const keys::Hotspot &s) { return s.index == label->index(); });
        if (spot == m_shownHotspots.cend())
            continue;
        const QRect labelBox = label->boxRect();
        // The hotspot gives the place of the label's visible box, so the box's offset inside the
        // label widget is taken off again.
        const QPointF at = m_body->fromBox(QPointF(spot->labelX(labelBox.width()), spot->labelTop));
        label->move(qRound(at.x()) - labelBox.left(), qRound(at.y()) - labelBox.top());
    }
    // Sized first, because centring under the box needs the final width.
    m_restoreAll->adjustSize();
    m_restoreAll->move(boxTopLeft.x() + (box.width() - m_restoreAll->width()) / 2,
                       boxTopLeft.y() + box.height() + RestoreGap);
    // Last, because the menu takes its place from the owner's new position.
    placeMenu();
}

void ButtonPicture::placeMenu() {
    const int index = m_model.menuShown();
    HotspotLabel *owner = label(index);
    if (!owner) {
        m_menu->hide();
        return;
    }
    QStringList texts;
    const QList<ButtonScreenModel::MenuAction> actions = m_model.menuActions(index);
    for (const ButtonScreenModel::MenuAction action : actions)
        texts.append(m_model.menuActionText(action));
    // Texts and minimum width go in before adjustSize(), so the menu fits its entries but is never
    // narrower than the label.
    m_menu->setActions(actions, texts);
    const QRect labelBox = owner->boxRect();
    m_menu->setMinimumWidth(labelBox.width());
    m_menu->adjustSize();
    // bottom() is the last row inside the box: for a box from 100 with height 30 it is 129, so the
    // menu starts at 134 and four rows stay free.
    m_menu->move(owner->x() + labelBox.left(), owner->y() + labelBox.bottom() + 1 + MenuGap);
    m_menu->show();
    m_menu->raise();
    // Tab goes from the hotspot into its menu and on to the next hotspot.
    QWidget *previous = owner;
    for (QPushButton *button : m_menu->buttons()) {
        setTabOrder(previous, button);
        previous = button;
    }
    const qsizetype at = m_labels.indexOf(owner);
    // The last hotspot has no follower, so the chain ends with its menu.
    if (at + 1 < m_labels.size())
        setTabOrder(previous, m_labels[at + 1]);
}

void ButtonPicture::closeMenuLater() {
    m_closeMenu->start();
}

void ButtonPicture::closeMenuNow() {
    // Uses hovered(), not menuShown(), so a hotspot whose menu offers nothing loses its highlight
    // too.
    const int index = m_model.hovered();
    HotspotLabel *owner = label(index);
    QWidget *focus = QApplication::focusWidget();
    // Checked when the time is up, not when the pointer left: pointer or focus on the label or in
    // the menu keeps it open, and the next leave starts the timer again.
    const bool kept = (owner && (owner->underMouse() || owner->hasFocus())) ||
                      m_menu->underMouse() || (focus && m_menu->isAncestorOf(focus));
    if (!kept && index >= 0)
        m_model.unhover(index);
}

void ButtonPicture::resizeEvent(QResizeEvent *event) {
    placeAll();
    QWidget::resizeEvent(event);
}

void ButtonPicture::hideEvent(QHideEvent *event) {
    // A close still pending would otherwise change the model's hover while the picture is hidden.
    m_closeMenu->stop();
    QWidget::hideEvent(event);
}

} // namespace t3orb::ui
