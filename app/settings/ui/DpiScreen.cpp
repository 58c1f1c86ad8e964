/*
 * Builds a card for each level the model lists, wires the card's signals to DpiScreenModel, and
 * shows the model's state again whenever it changes. Clicks, drags and typing go to the model, and
 * its changed signal runs refresh(), which writes colours, positions and texts back into the
 * cards. rebuildCards() runs at construction and whenever the number of levels stops matching the
 * number of cards. It ends in refresh(), so new cards are filled before they are used.
 */
#include "DpiScreen.h"

#include "DpiLevelCard.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "settings/DpiScale.h"
#include "settings/actions/DpiScreenModel.h"
#include "widgets/AccessibleRole.h"
#include "widgets/MarkedSlider.h"
#include "widgets/NumberField.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr int Columns = 2;
constexpr int Gap = 16;
} // namespace

DpiScreen::DpiScreen(DeviceContext &context, Features features, QWidget *parent)
    : QWidget(parent), m_context(context), m_features(std::move(features)),
      m_model(new DpiScreenModel(context, this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Gap);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    // Without the level count, m_countRow and m_countLabel stay null and m_countButtons stays
    // empty. The later code tests for that rather than asking the features again.
    if (m_features.dpiCount) {
        m_countRow = new QWidget(this);
        auto *row = new QHBoxLayout(m_countRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_countLabel = new QLabel(m_countRow);
        m_countLabel->setStyleSheet(theme::dialogTextStyle());
        row->addWidget(m_countLabel);
        row->addSpacing(4);
        head->addWidget(m_countRow);
    }
    head->addStretch(1);
    m_restore = new QPushButton(this);
    m_restore->setCursor(Qt::PointingHandCursor);
    m_restore->setMinimumHeight(36);
    connect(m_restore, &QPushButton::clicked, m_model, &DpiScreenModel::restoreDefaults);
    head->addWidget(m_restore);
    column->addLayout(head);

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(Gap);
    m_grid->setVerticalSpacing(Gap);
    // Equal stretch keeps both columns the same width, even when the last row holds one card.
    for (int c = 0; c < Columns; ++c)
        m_grid->setColumnStretch(c, 1);
    column->addLayout(m_grid);
    column->addStretch(1);

    connect(m_model, &DpiScreenModel::changed, this, &DpiScreen::refresh);
    connect(&context.translator(), &Translator::languageChanged, this, &DpiScreen::retranslate);
    // The texts come first: rebuildCards() builds the accessible names of the count buttons from
    // the label's text, which is empty until retranslate() has run.
    retranslate();
    rebuildCards();
}

DpiLevelCard *DpiScreen::card(int level) const {
    // With five cards, levels 0 to 4 give a card, while -1 and 5 give null. A level above the
    // active count still has its card, only hidden, so it is returned too.
    return level >= 0 && level < m_cards.size() ? m_cards[level] : nullptr;
}

void DpiScreen::retranslate() {
    m_restore->setText(m_context.t(QStringLiteral("restDefaultSetting")));
    m_restore->setAccessibleName(m_restore->text());
    if (m_countLabel)
        m_countLabel->setText(m_context.t(QStringLiteral("dpiLevelCount")));
}

void DpiScreen::rebuildCards() {
    // qDeleteAll deletes the widgets but leaves the pointers in the list, so each list is cleared
    // right after it.
    qDeleteAll(m_cards);
    m_cards.clear();
    qDeleteAll(m_countButtons);
    m_countButtons.clear();
    // Forgetting the marks makes the next refresh() hand them to the new sliders. Otherwise
    // unchanged limits would look already shown, and the new sliders would stay without marks.
    m_marksShown.clear();
    const int levels = int(m_model->levels().size());
    // The tab order is chained from here: the restore button, then slider and field of level 0,
    // slider and field of level 1, and so on.
    QWidget *previous = m_restore;
    for (int level = 0; level < levels; ++level) {
        auto *card = new DpiLevelCard(level, this);
        DpiScreenModel *model = m_model;
        connect(card, &DpiLevelCard::clicked, model, [model, card, level] {
            // What is typed next belongs to the card clicked: its field takes the focus. The
            // field left behind commits first, to its own level, and the focus selects this one.
            const bool wasCurrent = model->currentLevel() == level;
            card->field()->setFocus(Qt::MouseFocusReason);
            card->field()->selectAll(); // digits typed now replace the value
            // Moving the focus can already have selected the level through focusedIn. Going from
            // level 0 to a click on card 2, focusField(2) runs first, and clickCard(2) follows
            // only if the current level is still not 2. A click on the card that was current
            // before goes to clickCard() as well.
            if (wasCurrent || model->currentLevel() != level)
                model->clickCard(level);
        });
        MarkedSlider *slider = card->slider();
        connect(slider, &MarkedSlider::pressed, model, [model, level] { model->startDrag(level); });
        connect(slider, &MarkedSlider::dragged, model,
                [model, level](double position) { model->dragTo(level, position); });
        connect(slider, &MarkedSlider::released, model, [model, level](double position) {
            // The release position is applied before the drag ends, so the level finishes where
            // the thumb was let go.
            model->dragTo(level, position);
            model->releaseDrag(level);
        });
        connect(slider, &MarkedSlider::stepped, model,
                [model, level](int direction) { model->stepLevel(level, direction); });
        NumberField *field = card->field();
        connect(field, &NumberField::focusedIn, model,
                [model, level] { model->focusField(level); });
        connect(field, &NumberField::edited, model,
                [model, level](const QString &text) { model->typeField(level, text); });
        connect(field, &NumberField::committed, model, [model, level] {
            // A field that is not the current level's (focus came back without selecting)
            // selects its level first, so the commit lands where the user typed.
            if (model->currentLevel() != level)
                model->focusField(level);
            model->commitField();
        });
        // Fills row by row: level 3 lands in row 1, column 1.
        m_grid->addWidget(card, level / Columns, level % Columns);
        setTabOrder(previous, slider);
        setTabOrder(slider, field);
        previous = field;
        m_cards.append(card);
    }
    if (m_countRow) {
        auto *row = static_cast<QHBoxLayout *>(m_countRow->layout());
        // Button n is stored at index n - 1, which countButton() and refresh() rely on.
        for (int n = 1; n <= levels; ++n) {
            auto *button = new QPushButton(QString::number(n), m_countRow);
            button->setFixedSize(36, 36);
            // A square with its number: the sheet's side padding would crowd the digit out.
            button->setStyleSheet(theme::tightButtonStyle());
            button->setCursor(Qt::PointingHandCursor);
            button->setAccessibleName(QStringLiteral("%1 %2").arg(m_countLabel->text()).arg(n));
            // One count of several holds: a radio button to a screen reader.
            setAccessibleRole(button, QAccessible::RadioButton);
            connect(button, &QPushButton::clicked, m_model,
                    [model = m_model, n] { model->setLevelCount(n); });
            row->addWidget(button);
            m_countButtons.append(button);
        }
    }
    refresh();
}

void DpiScreen::refresh() {
    // rebuildCards() calls refresh() itself once the sizes agree, so this call has nothing left to
    // do and returns.
    if (m_cards.size() != m_model->levels().size()) {
        rebuildCards();
        return;
    }
    const dpi::Limits &limits = m_model->limits();
    QList<MarkedSlider::Mark> marks; // the same for every card
    for (const int mark : limits.marks)
        marks.append({dpi::positionOf(mark, limits), QString::number(mark)});
    const int cards = m_model->cardCount();
    const std::optional<int> dragged = m_model->draggedLevel();
    for (int level = 0; level < m_cards.size(); ++level) {
        DpiLevelCard *card = m_cards[level];
        // Levels above the active count keep their cards, hidden but still updated, so a higher
        // count only has to show them.
        card->setVisible(level < cards);
        card->setColor(m_model->levels()[level].color);
        card->setCurrent(level == m_model->currentLevel());
        // With no drag under way the optional is empty and equals no level, so no card counts as
        // in use.
        card->setInUse(dragged == level);
        MarkedSlider *slider = card->slider();
        // Marks are set only when the limits' marks differ from those last shown. m_marksShown
        // changes after the loop, so every card gets the new ones in the same pass.
        if (limits.marks != m_marksShown)
            slider->setMarks(marks);
        slider->setPosition(m_model->thumbPosition(level));
        slider->setValueText(QString::number(m_model->sliderValue(level)));
        card->field()->showText(m_model->fieldText(level));
    }
    m_marksShown = limits.marks;
    for (int i = 0; i < m_countButtons.size(); ++i) {
        m_countButtons[i]->setProperty("accent", i + 1 == m_model->levelCount());
        setAccessibleSelected(m_countButtons[i], i + 1 == m_model->levelCount());
    }
    for (QPushButton *button : std::as_const(m_countButtons)) {
        // A style sheet rule that depends on a property is not applied again when the property
        // changes. Unpolishing and polishing makes the button take up its new accent state.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

} // namespace t3orb::ui
