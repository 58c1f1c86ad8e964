/*
 * Passes user edits to the model and redraws from it, so the model holds the values and the
 * widgets only mirror them. Typing calls editInterval or editCount, and the model's changed signal
 * runs refresh, which writes texts, button state and values back. The loop ends there because text
 * set by code does not emit textEdited. Showing the tab calls the model's show(), and its notices
 * appear as toasts.
 */
#include "RapidFireTab.h"

#include "context/DeviceContext.h"
#include "macros/MacrosLogging.h"
#include "macros/actions/RapidFireModel.h"
#include "widgets/KeepFocus.h"
#include "widgets/NumberField.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"
#include "widgets/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr int FieldHeight = 40;

QLabel *caption(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setStyleSheet(theme::fieldLabelStyle());
    return label;
}

QLabel *tip(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(theme::tipTextStyle());
    return label;
}

// The unit inside the right end of a field.
QLabel *unitIn(NumberField *field) {
    auto *unit = new QLabel(field);
    unit->setStyleSheet(theme::clearTextStyle(13, theme::TextMuted));
    // The layout sits on the field itself, and the stretch pushes the unit to the right edge, 12
    // pixels in.
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 12, 0);
    row->addStretch(1);
    row->addWidget(unit);
    return unit;
}

// Shows the kept value unless the field already reads it, keeping the caret at the end.
void showValue(QLineEdit *field, int value) {
    // Compares text, not numbers: a field reading "07" for the value 7 is rewritten as "7", while
    // one already reading "7" keeps its caret where the user left it.
    const QString text = QString::number(value);
    if (field->text() != text)
        field->setText(text);
}

} // namespace

// Members are initialised in the order the header declares them. Each field must stay declared
// before its unit label, because unitIn uses the field as the label's parent.
RapidFireTab::RapidFireTab(DeviceContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_model(new RapidFireModel(context, this)),
      m_tip(tip(this)), m_intervalCaption(caption(this)), m_interval(new NumberField(this)),
      m_intervalUnit(unitIn(m_interval)), m_countCaption(caption(this)),
      m_count(new NumberField(this)), m_countUnit(unitIn(m_count)), m_holdTip(tip(this)),
      m_save(new QPushButton(this)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_tip);
    column->addSpacing(8);
    for (auto [label, field] :
         {std::pair{m_intervalCaption, m_interval}, std::pair{m_countCaption, m_count}}) {
        column->addWidget(label);
        field->setFixedHeight(FieldHeight);
        // The 56 pixels on the right keep typed digits from running under the unit label.
        field->setTextMargins(4, 0, 56, 0);
        column->addWidget(field);
        column->addSpacing(8);
    }
    column->addWidget(m_holdTip);
    column->addSpacing(8);
    // Set before the style sheet is applied, since rules that select on a property are matched
    // when the widget is styled.
    m_save->setProperty("accent", true);
    m_save->setFixedHeight(FieldHeight);
    m_save->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_save);
    column->addStretch(1);

    setStyleSheet(theme::macroPageStyle());
    connect(m_interval, &QLineEdit::textEdited, m_model, &RapidFireModel::editInterval);
    connect(m_count, &QLineEdit::textEdited, m_model, &RapidFireModel::editCount);
    // With the model as context object, the connection ends when the model is destroyed. The
    // result of save() is handed to the context's work together with a log category and a
    // description.
    connect(m_save, &QPushButton::clicked, m_model, [this] {
        m_context.work().start(m_model->save(), lcMacros(), "saving the rapid-fire key");
    });
    connect(m_model, &RapidFireModel::changed, this, &RapidFireTab::refresh);
    connect(m_model, &RapidFireModel::notice, this, &RapidFireTab::showNotice);
    // The labels and fields are created without text, so this first call fills them before any
    // change arrives.
    refresh();
}

QLineEdit *RapidFireTab::intervalField() const {
    // Defined here rather than in the header, where NumberField is only declared and cannot yet be
    // converted to its base class.
    return m_interval;
}

QLineEdit *RapidFireTab::countField() const {
    return m_count;
}

void RapidFireTab::showEvent(QShowEvent *event) {
    m_model->show();
    QWidget::showEvent(event);
}

void RapidFireTab::refresh() {
    m_tip->setText(m_model->text(QStringLiteral("fireKeyTip1")));
    m_intervalCaption->setText(m_model->text(QStringLiteral("fireKeyText1")));
    m_intervalUnit->setText(QStringLiteral("ms"));
    m_countCaption->setText(m_model->text(QStringLiteral("fireKeyText2")));
    m_countUnit->setText(m_model->text(QStringLiteral("fireKeyText3")));
    // Accessible names are copied from the captions, so they must follow the caption texts set
    // above.
    m_interval->setAccessibleName(m_intervalCaption->text());
    m_count->setAccessibleName(m_countCaption->text());
    m_holdTip->setText(m_model->text(QStringLiteral("fireKeyTip2")));
    m_save->setText(m_model->text(QStringLiteral("save")));
    m_save->setAccessibleName(m_save->text());
    setEnabledKeepingFocus(m_save, m_model->canSave());
    // Values come last and go through showValue, because this also runs in answer to the user's
    // own typing.
    showValue(m_interval, m_model->interval());
    showValue(m_count, m_model->count());
}

void RapidFireTab::showNotice(const Notice &notice) {
    Toast::show(this, notice);
}

} // namespace t3orb::ui
