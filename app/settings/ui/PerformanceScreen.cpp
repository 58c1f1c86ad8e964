/*
 * Builds the panels of the performance tab in two scrolling columns and keeps them in step with
 * PerformanceScreenModel. A control's signal goes to the model, whose changed signal runs
 * refresh(), which writes the values back into all controls. A language change runs retranslate(),
 * which sets the texts and then calls refresh() too. Panels for absent features are never created,
 * so their pointers stay null and both methods test them before use.
 */
#include "PerformanceScreen.h"

#include "LightingPanel.h"
#include "SettingPanel.h"
#include "SwitchRow.h"
#include "UnitSlider.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "settings/actions/PerformanceScreenModel.h"
#include "widgets/MarkedSlider.h"
#include "widgets/RadioGroup.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"
#include "widgets/TickBox.h"
#include "widgets/ToggleSwitch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr int Gap = 16;
// The order is shared: row i switches bit i of this array, and retranslate() gives the rows their
// texts by the same positions. Reordering one means reordering the other.
const int SensorBits[] = {PerformanceScreenModel::RippleControl,
                          PerformanceScreenModel::AngleSnapping,
                          PerformanceScreenModel::MotionSync};

QFrame *divider(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(theme::borderlessRuleStyle());
    return line;
}
} // namespace

PerformanceScreen::PerformanceScreen(DeviceContext &context, Features features, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_model(new PerformanceScreenModel(context, std::move(features), this)) {
    // The features parameter has been moved into the model by now, so the model's copy is the one
    // to read.
    const Features &f = m_model->features();
    PerformanceScreenModel *model = m_model;

    // The panels may outgrow a small window in a long language: the page scrolls then.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the view, which is why no horizontal scroll bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the settings (the page scrolls to each), not to a nameless page.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(Gap);
    // Room for the scroll bar only while there is something to scroll.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, columns,
            [columns](int, int maximum) {
                columns->setContentsMargins(0, 0, maximum > 0 ? 12 : 0, 0);
            });
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    for (QVBoxLayout *column : {left, right}) {
        column->setSpacing(Gap);
        // The same stretch gives both columns equal widths.
        columns->addLayout(column, 1);
    }

    // Left column: sensor, lighting, wake on movement, debounce time.
    m_sensorPanel = new SettingPanel(content);
    for (int i = 0; i < 3; ++i) {
        // A line goes before the second and third row, so three rows have two dividers.
        if (i > 0)
            m_sensorPanel->addBody(divider(m_sensorPanel));
        auto *row = new SwitchRow(m_sensorPanel);
        // clicked is emitted for the user's action but not for setChecked(), so refresh() can set
        // the switches without sending a change back to the model. The other switches and the tick
        // box rely on this too.
        connect(row->toggle(), &QAbstractButton::clicked, model,
                [model, bit = SensorBits[i]] { model->toggleSensor(bit); });
        m_sensorPanel->addBody(row);
        m_sensorRows.append(row);
    }
    left->addWidget(m_sensorPanel);

    // Lighting asks the model whether to appear, where the other optional panels read a feature
    // flag.
    if (m_model->lightingPanelShown()) {
        m_lighting = new LightingPanel(context, *m_model, content);
        left->addWidget(m_lighting);
    }
    if (f.wakeUp) {
        m_wakeUpPanel = new SettingPanel(content);
        m_wakeUp = new ToggleSwitch(m_wakeUpPanel);
        m_wakeUpPanel->setHeaderControl(m_wakeUp);
        connect(m_wakeUp, &QAbstractButton::clicked, model, &PerformanceScreenModel::toggleWakeUp);
        left->addWidget(m_wakeUpPanel);
    }
    m_debouncePanel = new SettingPanel(content);
    m_debounce = new UnitSlider(0, PerformanceScreenModel::MaxDebounceMs, m_debouncePanel);
    m_debouncePanel->addBody(m_debounce);
    // Every value the slider passes is written, while dragging too.
    auto setDebounce = [model](int value) {
        // Values the model already holds are skipped, so moving within one millisecond step does
        // not write it again.
        if (value != model->debounceMs())
            model->setDebounce(value);
    };
    connect(m_debounce, &UnitSlider::dragged, model, setDebounce);
    connect(m_debounce, &UnitSlider::stepped, model, setDebounce);
    left->addWidget(m_debouncePanel);
    // The stretch takes the spare height, so the panels stay together at the top of the column.
    left->addStretch(1);

    // Right column: sleep, polling rate, scroll direction, lights off while moving, lift-off.
    if (f.sleep) {
        m_sleepPanel = new SettingPanel(content);
        m_sleep = new UnitSlider(0, PerformanceScreenModel::MaxSleepMinutes, m_sleepPanel);
        m_neverSleep = new TickBox(QString(), m_sleepPanel);
        m_sleepPanel->addBody(m_sleep);
        m_sleepPanel->addBody(m_neverSleep);
        // Unlike the debounce time, sleep tells a drag from its end. A step has no release of its
        // own, so it goes straight to the call that ends a drag.
        connect(m_sleep, &UnitSlider::dragged, model, &PerformanceScreenModel::dragSleep);
        connect(m_sleep, &UnitSlider::released, model, &PerformanceScreenModel::releaseSleep);
        connect(m_sleep, &UnitSlider::stepped, model, &PerformanceScreenModel::releaseSleep);
        connect(m_neverSleep, &QAbstractButton::clicked, model,
                &PerformanceScreenModel::setNeverSleepTicked);
        right->addWidget(m_sleepPanel);
    }
    m_pollingPanel = new SettingPanel(content);
    m_polling = new RadioGroup(m_pollingPanel);
    m_pollingPanel->addBody(m_polling);
    connect(m_polling, &RadioGroup::picked, model, &PerformanceScreenModel::chooseReportRate);
    right->addWidget(m_pollingPanel);

    m_scrollPanel = new SettingPanel(content);
    m_scroll = new RadioGroup(m_scrollPanel);
    m_scrollPanel->addBody(m_scroll);
    connect(m_scroll, &RadioGroup::picked, model, &PerformanceScreenModel::chooseScrollDirection);
    right->addWidget(m_scrollPanel);

    if (f.moveLight) {
        m_moveLightPanel = new SettingPanel(content);
        m_moveLight = new ToggleSwitch(m_moveLightPanel);
        m_moveLightPanel->setHeaderControl(m_moveLight);
        connect(m_moveLight, &QAbstractButton::clicked, model,
                &PerformanceScreenModel::toggleMoveLight);
        right->addWidget(m_moveLightPanel);
    }
    m_liftOffPanel = new SettingPanel(content);
    m_liftOff = new RadioGroup(m_liftOffPanel);
    // These labels are the same in every language, so they are set once here and not in
    // retranslate().
    m_liftOff->setChoices({QStringLiteral("1mm"), QStringLiteral("2mm")});
    m_liftOffPanel->addBody(m_liftOff);
    connect(m_liftOff, &RadioGroup::picked, model,
            [model](int index) { model->chooseLiftOff(index + 1); });
    right->addWidget(m_liftOffPanel);
    right->addStretch(1);

    connect(m_model, &PerformanceScreenModel::changed, this, &PerformanceScreen::refresh);
    connect(&context.translator(), &Translator::languageChanged, this,
            &PerformanceScreen::retranslate);
    // This must come after all panels are built, since the ones present in every build are used
    // without a null test. It also fills in the first values through refresh().
    retranslate();
}

SwitchRow *PerformanceScreen::sensorRow(int bit) const {
    for (int i = 0; i < 3; ++i) {
        // The position of the bit in SensorBits is also the position of its row. A bit not listed
        // there gives null.
        if (SensorBits[i] == bit)
            return m_sensorRows[i];
    }
    return nullptr;
}

QString PerformanceScreen::titleWithUnit(const QString &key, const QString &unit) const {
    // The two characters are full-width parentheses, so a title "Sleep" with the unit "min" reads
    // "Sleep（min）".
    return m_context.t(key) + QChar(0xFF08) + unit + QChar(0xFF09);
}

void PerformanceScreen::retranslate() {
    auto t = [this](const char *key) { return m_context.t(QString::fromLatin1(key)); };
    m_sensorPanel->setTitle(t("sensorSetting"));
    m_sensorRows[0]->setTexts(t("rippleControl"), t("rippleControlTip"));
    m_sensorRows[1]->setTexts(t("lineCorrection"), t("lineCorrectionTip"));
    m_sensorRows[2]->setTexts(QStringLiteral("Motion Sync"), t("motionSyncTip"));
    if (m_wakeUpPanel) {
        m_wakeUpPanel->setTitle(t("wakeUp"));
        m_wakeUpPanel->setDescription(t("wakeUpTip"));
        m_wakeUp->setAccessibleName(t("wakeUp"));
    }
    m_debouncePanel->setTitle(titleWithUnit(QStringLiteral("keyDebounceTime"), t("milliseconds")));
    m_debouncePanel->setDescription(t("keyDebounceTimeTip"));
    m_debounce->slider()->setAccessibleName(t("keyDebounceTime"));
    if (m_sleepPanel) {
        m_sleepPanel->setTitle(titleWithUnit(QStringLiteral("sleepSetting"), t("minute")));
        m_sleepPanel->setDescription(t("sleepTip"));
        m_sleep->slider()->setAccessibleName(t("sleepSetting"));
        m_neverSleep->setText(t("neverSleep"));
        m_neverSleep->setAccessibleName(t("neverSleep"));
        // The new text can need a different width, so the layout is told to ask for the size
        // again.
        m_neverSleep->updateGeometry();
    }
    m_pollingPanel->setTitle(t("pollingRateSetting") + QStringLiteral("（Hz）"));
    m_pollingPanel->setDescription(t("pollingTip"));
    m_polling->setAccessibleName(t("pollingRateSetting"));
    m_scrollPanel->setTitle(t("rollerDirection"));
    m_scrollPanel->setDescription(t("rollerDirectionTip"));
    m_scroll->setAccessibleName(t("rollerDirection"));
    // The choices are replaced with translated ones here, and the refresh() at the end sets the
    // chosen button again.
    m_scroll->setChoices({t("forwardDirection"), t("reverseDirection")});
    if (m_moveLightPanel) {
        m_moveLightPanel->setTitle(t("moveLight"));
        m_moveLightPanel->setDescription(t("moveLightTip"));
        m_moveLight->setAccessibleName(t("moveLight"));
    }
    m_liftOffPanel->setTitle(t("lODSilentHeight"));
    m_liftOffPanel->setDescription(t("lODSilentHeightTip"));
    m_liftOff->setAccessibleName(t("lODSilentHeight"));
    refresh();
}

void PerformanceScreen::refresh() {
    for (int i = 0; i < 3; ++i)
        m_sensorRows[i]->toggle()->setChecked(m_model->sensorOn(SensorBits[i]));
    // The lighting panel has no connection of its own to the model's changes, so this call keeps
    // it current. As retranslate() ends in refresh(), it brings the panel's new language as well.
    if (m_lighting)
        m_lighting->refresh();
    if (m_wakeUp)
        m_wakeUp->setChecked(m_model->wakeUp());
    m_debounce->setValue(m_model->debounceMs(), m_context.t(QStringLiteral("milliseconds")));
    if (m_sleep) {
        m_sleep->setValue(m_model->sleepMinutes(), m_context.t(QStringLiteral("minute")));
        m_neverSleep->setChecked(m_model->neverSleep());
    }
    // The choices come from the model and can change, so they are set before the chosen button,
    // whose index refers to them.
    m_polling->setChoices(m_model->reportRateChoices());
    m_polling->setChosen(m_model->chosenReportRateButton());
    // The direction serves directly as the button index: 0 is the forward choice and 1 the reverse
    // one, in the order retranslate() lists them.
    m_scroll->setChosen(m_model->scrollDirection());
    if (m_moveLight)
        m_moveLight->setChecked(m_model->moveLight());
    // Choice 2 marks button 1, "2mm".
    m_liftOff->setChosen(m_model->liftOffChoice() - 1);
}

} // namespace t3orb::ui
