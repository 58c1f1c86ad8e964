#pragma once

#include "settings/DpiScale.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace t3orb {

class DeviceContext;
struct MouseConfig;

// The DPI screen without its widgets: the working copy of the levels, the current level, the
// value being dragged or typed, and every rule that turns what the user does into a write.
// It follows the device context (new layout, mouse-reported level, profile switches) and writes
// through writeMouseConfig (SettingsWrites.h) only. The widget shows `changed()` state and forwards
// clicks, drags, typing and the two buttons.
class DpiScreenModel : public QObject {
    Q_OBJECT
public:
    struct Level {
        QString key;   // identity of the level's card ("0" … "5")
        QString color; // the dot on the card, "#rrggbb"
        std::optional<int> value;
    };

    explicit DpiScreenModel(DeviceContext &context, QObject *parent = nullptr);

    const QList<Level> &levels() const { return m_levels; }
    const dpi::Limits &limits() const { return m_limits; }
    int currentLevel() const { return m_current; }
    int levelCount() const { return m_levelCount; }
    // The number of cards: the active levels that exist in the list.
    int cardCount() const;
    int liveValue() const { return m_liveValue; }
    double fieldValue() const { return m_fieldValue; }
    std::optional<int> draggedLevel() const { return m_dragged; }

    // What a card shows: its slider's value and thumb position, its number field.
    int sliderValue(int level) const;
    double thumbPosition(int level) const;
    QString fieldText(int level) const;

    // --- what the user does ---
    // A click on a card; ignored while that card's own slider is being dragged.
    void clickCard(int level);
    void selectLevel(int level);
    // Focus on a level's number field selects it; typing is kept when it reads as a number.
    void focusField(int level);
    void typeField(int level, const QString &text);
    // Enter or leaving the current level's field: commits what was last typed as a number.
    void commitField();
    void startDrag(int level);
    void dragTo(int level, double position);
    void releaseDrag(int level);
    void commit(int level, std::optional<double> value);
    // An arrow key on a level's slider: `steps` DPI steps from what the slider shows, committed
    // at once with a commit's rounding and limits. A step that changes nothing sends nothing.
    void stepLevel(int level, int steps);
    void restoreDefaults();
    void setLevelCount(int count);

    // Mouse-reported level: shown at once, nothing is sent.
    void followMouseLevel(int level);
    // The levels as a configuration record has them; nothing is sent.
    void reread(const MouseConfig &config);

signals:
    void changed();

private:
    void showLevel(int level);
    void setLayout();
    void syncFromContext();
    int valueOr(int level, int fallback) const;

    DeviceContext &m_context;
    QList<Level> m_levels;
    dpi::Limits m_limits;
    int m_current = 0;
    int m_liveValue = dpi::MissingLevelValue;
    double m_fieldValue = dpi::MissingLevelValue;
    int m_levelCount = 0;
    std::optional<int> m_dragged;
    QHash<int, int> m_pending;
};

} // namespace t3orb
