#pragma once

#include "base/Notice.h"
#include "keys/FunctionCatalogue.h"
#include "keys/FunctionSearch.h"
#include "keys/HotspotLayout.h"
#include "keys/OperatingSystem.h"

#include "AssignButton.h"
#include "protocol/MouseKey.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace t3orb {

class Clock;
class ClockTimer;
class DeviceContext;

// The button screen without its widgets: which button is selected and hovered, what each
// hotspot's menu offers, the six tabs of the assignment panel with their groups, search and
// highlighted entries, the key-combination editor, and the one-level undo. Every change to a
// button goes through assignButton() (or the context's resets); the widgets show `changed()`
// state and forward clicks, drops and keys here. Notices come out as data for the widget to show.
class ButtonScreenModel : public QObject {
    Q_OBJECT
public:
    // The panel's tabs, in the order they are shown.
    enum class Tab { SystemKeys, KeyboardKeys, Commands, Macros, RapidFire, Combination };
    static constexpr int TabCount = 6;
    static QList<Tab> tabs();
    static QString tabTitleKey(Tab tab);
    static QString tabTipKey(Tab tab);
    // The catalogue tab behind a panel tab; none for macros, rapid-fire and the combination.
    static std::optional<keys::FunctionTab> functionTabOf(Tab tab);

    enum class MenuAction { RestoreDefault, Disable };

    using Notice = t3orb::Notice;

    enum class Modifier { Ctrl, Shift, Alt, Win };
    struct Combination {
        bool ctrl = false;
        bool shift = false;
        bool alt = false;
        bool win = false;
        QString key = QStringLiteral("Z");

        bool operator==(const Combination &) const = default;
    };

    // An entry of a catalogue tab by its positions in the unfiltered group list.
    struct EntryPosition {
        qsizetype group = 0;
        qsizetype entry = 0;

        bool operator==(const EntryPosition &) const = default;
    };

    static constexpr int SearchDelayMs = 200;
    // The one data item a dragged function carries.
    static QString payloadFormat() { return QStringLiteral("keyCode"); }

    // `clock` times the search delay and the hover menu (the session's clock when none is
    // given); `os` decides the
    // catalogue's groups and the modifier names of the combination editor.
    explicit ButtonScreenModel(DeviceContext &context, std::shared_ptr<Clock> clock = {},
                               keys::OperatingSystem os = keys::hostOperatingSystem(),
                               QObject *parent = nullptr);
    ~ButtonScreenModel() override;

    const std::shared_ptr<Clock> &clock() const { return m_clock; }

    // The text of a translation key in the current language.
    QString text(const QString &key) const;
    QString menuActionText(MenuAction action) const;

    // --- the picture ---
    // Nothing is shown while the context has no buttons.
    bool hasKeys() const;
    const QList<keys::Hotspot> &hotspots() const { return m_hotspots; }
    // What a button's label shows: its assignment's name, translated where it is a key.
    QString buttonLabel(int index) const;
    // The button itself ("Forward"), from the layout.
    QString buttonName(int index) const;

    int selected() const;
    // Selects a button; -1 selects none.
    void select(int index);
    int hovered() const { return m_hovered; }
    void hover(int index);
    // The pointer left the hotspot (and its menu): its menu closes.
    void unhover(int index);
    // The hotspot whose menu shows: the hovered one, when its menu offers anything; else -1.
    int menuShown() const;
    QList<MenuAction> menuActions(int index) const;
    void chooseMenuAction(int index, MenuAction action);

    // A button is at its default when its four bytes are those of the layout's record.
    bool isAtDefault(int index) const;
    bool allAtDefault() const;
    // Every button back to its default; the widget asks first.
    void restoreAll();

    // --- the assignment panel ---
    Tab currentTab() const { return m_tab; }
    void setTab(Tab tab);

    // A catalogue tab's groups, built when first asked for.
    const keys::FunctionGroupList &groups(keys::FunctionTab tab);
    // The groups and entries the search keeps, by position.
    const QList<keys::FilteredGroup> &shownGroups(keys::FunctionTab tab);
    void toggleGroup(keys::FunctionTab tab, qsizetype group);
    std::optional<EntryPosition> highlighted(keys::FunctionTab tab) const;
    // What an entry's row shows: its name as the tab shows names, and the shortcut beside it
    // (commands only).
    QString entryText(keys::FunctionTab tab, const keys::FunctionEntry &entry) const;
    QString entryDetail(keys::FunctionTab tab, const keys::FunctionEntry &entry) const;

    void clickEntry(keys::FunctionTab tab, EntryPosition position);
    // The "keyCode" item of a drag that starts on the entry.
    QByteArray dragPayload(keys::FunctionTab tab, EntryPosition position);
    // A "keyCode" item dropped on button `index`; the selection stays as it is.
    void drop(int index, const QByteArray &payload);

    const QString &searchText() const { return m_searchText; }
    // What the tabs filter by: the search text, trimmed and lower-cased, once it has rested.
    const QString &keyword() const { return m_keyword; }
    void typeSearch(const QString &text);

    // --- the key-combination editor ---
    const Combination &combination() const { return m_combination; }
    // The editor's controls work while a button is selected.
    bool combinationEnabled() const;
    // Save works for a selected button other than the left one, when no save is on its way.
    bool canSaveCombination() const;
    bool savingCombination() const { return m_saving; }
    void toggleModifier(Modifier modifier);
    // A key press in the primary key field, by its key-event code name; false when ignored.
    bool captureKey(const QString &code);
    void clearCombination();
    QString combinationPreview() const;
    QString modifierLabel(Modifier modifier) const;
    void saveCombination();

    // --- undo ---
    bool canUndo() const;
    // Gives the last changed button its assignment from before that change, once.
    void undo();

signals:
    void changed();
    // The keyword changed, or a tab's groups (expand flags, highlight) did.
    void groupsChanged();
    void notice(const t3orb::Notice &notice);

private:
    struct Undo {
        int index = 0;
        MouseKey before;
        MouseKey after;
    };
    struct FunctionTabState {
        std::optional<keys::FunctionGroupList> groups;
        std::optional<QList<keys::FilteredGroup>> shown;
        std::optional<EntryPosition> highlighted;
    };

    // Every assignment of this screen ends here; it also remembers the change for undo.
    QCoro::Task<bool> apply(int index, Assignment assignment);
    void startApply(int index, Assignment assignment);
    QCoro::Task<void> saveCombinationTask();
    const keys::FunctionEntry *entryAt(keys::FunctionTab tab, EntryPosition position);
    FunctionTabState &state(keys::FunctionTab tab);
    void applyKeyword();
    void rereadCombination();
    void followKeys();
    void say(Notice::Kind kind, const QString &text, int durationMs,
             Notice::Place place = Notice::Place::TopCentre);
    QString configured(const QString &name) const;

    DeviceContext &m_context;
    std::shared_ptr<Clock> m_clock;
    keys::OperatingSystem m_os;
    QList<keys::Hotspot> m_hotspots;
    int m_hovered = -1;
    Tab m_tab = Tab::SystemKeys;
    std::array<FunctionTabState, 3> m_functionTabs;
    QString m_searchText;
    QString m_keyword;
    std::unique_ptr<ClockTimer> m_searchTimer;
    Combination m_combination;
    bool m_saving = false;
    std::optional<Undo> m_undo;
};

} // namespace t3orb
