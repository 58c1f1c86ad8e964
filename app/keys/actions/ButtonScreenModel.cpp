/*
 * Turns what the person does on the mouse button screen into new button assignments and tells the
 * view when to redraw. The selection, key list and defaults live in DeviceContext; this model
 * keeps only screen state: hover, tab, search, the combination being edited and one undo step.
 * Clicks, drops, Disable and saved combinations all pass through apply, which changes the list at
 * once and remembers the old key, while the write to the mouse runs on as work of the context.
 * Changes come back through the context's signals, which refresh the editor and emit changed.
 */
#include "ButtonScreenModel.h"

#include "keys/KeyTables.h"

#include "ResetKeys.h"
#include "base/Clock.h"
#include "context/ContextLogging.h"
#include "context/DeviceContext.h"
#include "hid/HidSession.h"
#include "i18n/Translator.h"
#include "protocol/DeviceLayout.h"

#include <QPointer>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace t3orb {

namespace {

// Index 0 is the button whose assignment clickEntry, drop and saveCombination leave alone, and for
// which menuActions offers no Disable.
constexpr int LeftButton = 0;
constexpr int ConfiguredMs = 3000;
constexpr int DisabledMs = 2000;
constexpr int SavedMs = 2000;
constexpr int WarningMs = 3000;

// The key codes of the modifier keys themselves: the primary key field ignores them.
bool isModifierCode(const QString &code) {
    // Built once, on the first call. Without this filter, pressing Ctrl while entering Ctrl+C
    // could put the modifier itself into the key field.
    static const QStringList codes{QStringLiteral("ControlLeft"), QStringLiteral("ControlRight"),
                                   QStringLiteral("ShiftLeft"),   QStringLiteral("ShiftRight"),
                                   QStringLiteral("AltLeft"),     QStringLiteral("AltRight"),
                                   QStringLiteral("MetaLeft"),    QStringLiteral("MetaRight"),
                                   QStringLiteral("OSLeft"),      QStringLiteral("OSRight")};
    return codes.contains(code);
}

// The label is left out on purpose: a button with another keyName but the same four bytes does the
// same thing and still counts as being at its default.
bool sameBytes(const MouseKey &a, const MouseKey &b) {
    return a.type == b.type && a.code1 == b.code1 && a.code2 == b.code2 && a.code3 == b.code3;
}

// The enumerator's value is the index into m_functionTabs, so the values must stay within that
// array.
std::size_t slotOf(keys::FunctionTab tab) {
    return static_cast<std::size_t>(tab);
}

// A missing field, a string or a fraction gives 0, so a payload with "code1": 1.5 is read as code1
// = 0 and throws nothing.
int intField(const nlohmann::json &object, const char *field) {
    const auto found = object.find(field);
    return found != object.end() && found->is_number_integer() ? found->get<int>() : 0;
}

} // namespace

QList<ButtonScreenModel::Tab> ButtonScreenModel::tabs() {
    return {Tab::SystemKeys, Tab::KeyboardKeys, Tab::Commands,
            Tab::Macros,     Tab::RapidFire,    Tab::Combination};
}

// Gives a translation key, not text to show; the caller passes it through text().
QString ButtonScreenModel::tabTitleKey(Tab tab) {
    switch (tab) {
    case Tab::SystemKeys:
        return QStringLiteral("systemKey");
    case Tab::KeyboardKeys:
        return QStringLiteral("keyboardKey");
    case Tab::Commands:
        return QStringLiteral("order");
    case Tab::Macros:
        return QStringLiteral("recordMacro");
    case Tab::RapidFire:
        return QStringLiteral("fireKey");
    case Tab::Combination:
        return QStringLiteral("combinationKey");
    }
    return {};
}

QString ButtonScreenModel::tabTipKey(Tab tab) {
    switch (tab) {
    case Tab::SystemKeys:
        return QStringLiteral("systemAssignTip");
    case Tab::KeyboardKeys:
        return QStringLiteral("keyAssignTip");
    case Tab::Commands:
        return QStringLiteral("orderAssignTip");
    case Tab::Macros:
        return QStringLiteral("macroAssignTip");
    case Tab::RapidFire:
        return QStringLiteral("fireKeyTip1");
    case Tab::Combination:
        return QStringLiteral("combinationKeyTip");
    }
    return {};
}

// Only three tabs are lists of functions with groups, search and highlight; the others give
// nullopt and must not be used to index m_functionTabs.
std::optional<keys::FunctionTab> ButtonScreenModel::functionTabOf(Tab tab) {
    switch (tab) {
    case Tab::SystemKeys:
        return keys::FunctionTab::SystemKeys;
    case Tab::KeyboardKeys:
        return keys::FunctionTab::KeyboardKeys;
    case Tab::Commands:
        return keys::FunctionTab::Commands;
    default:
        return std::nullopt;
    }
}

// A null clock means the one of the context's HID session; passing another lets a caller control
// the search delay.
ButtonScreenModel::ButtonScreenModel(DeviceContext &context, std::shared_ptr<Clock> clock,
                                     keys::OperatingSystem os, QObject *parent)
    : QObject(parent), m_context(context),
      m_clock(clock ? std::move(clock) : context.hid().clock()), m_os(os) {
    connect(&context, &DeviceContext::mouseLayoutChanged, this, [this] {
        const JsonDocument &layout = m_context.mouseLayout();
        m_hotspots = layout ? keys::hotspotsOf(*layout) : QList<keys::Hotspot>{};
        // A new layout may come with fewer keys. An index past the end would keep a menu attached
        // to a button that is gone.
        if (m_hovered >= 0 && m_hovered >= m_context.mouseKeys().size())
            m_hovered = -1;
        emit changed();
    });
    connect(&context, &DeviceContext::mouseKeysChanged, this, &ButtonScreenModel::followKeys);
    connect(&context, &DeviceContext::mouseConfigChanged, this, &ButtonScreenModel::changed);
    connect(&context, &DeviceContext::selKeyIndexChanged, this, [this] {
        // The editor follows the selection, so edits not yet saved for the previous button are
        // dropped here.
        rereadCombination();
        emit changed();
    });
    // The last change belongs to the profile it was made in.
    connect(&context, &DeviceContext::profileIndexChanged, this, [this] { m_undo.reset(); });
    connect(&context.translator(), &Translator::languageChanged, this, [this] {
        // Only the filtered results go. The groups stay, and with them which ones the person has
        // opened or closed.
        for (FunctionTabState &tab : m_functionTabs)
            tab.shown.reset(); // translated headings and names match differently now
        emit groupsChanged();
        emit changed();
    });
    // The signals report later changes only, so whatever layout and selection the context already
    // holds must be read once here.
    if (const JsonDocument &layout = context.mouseLayout())
        m_hotspots = keys::hotspotsOf(*layout);
    rereadCombination();
}

ButtonScreenModel::~ButtonScreenModel() = default;

QString ButtonScreenModel::text(const QString &key) const {
    return m_context.t(key);
}

QString ButtonScreenModel::menuActionText(MenuAction action) const {
    return m_context.t(action == MenuAction::RestoreDefault ? QStringLiteral("restoreDefault")
                                                            : QStringLiteral("forbidden"));
}

// --- the picture ---

bool ButtonScreenModel::hasKeys() const {
    return !m_context.mouseKeys().isEmpty();
}

QString ButtonScreenModel::buttonLabel(int index) const {
    const MouseKeyList &keys = m_context.mouseKeys();
    return index >= 0 && index < keys.size() ? m_context.t(keys[index].keyName) : QString();
}

// Tries the layout's hotspot first, then the default key's name, and last the position counted
// from one: index 3 with neither becomes "4".
QString ButtonScreenModel::buttonName(int index) const {
    for (const keys::Hotspot &spot : m_hotspots) {
        if (spot.index == index)
            return m_context.t(spot.keyName);
    }
    const auto &defaults = m_context.mouseConfig();
    if (defaults && index >= 0 && index < defaults->keys.size())
        return m_context.t(defaults->keys[index].keyName);
    return QString::number(index + 1);
}

// -1 stands for no selection. The index is kept in the context, so a change made elsewhere shows
// up here as well.
int ButtonScreenModel::selected() const {
    return m_context.selKeyIndex();
}

// Accepts -1 to clear the selection; with an empty key list that is the one value that passes.
void ButtonScreenModel::select(int index) {
    if (index >= -1 && index < m_context.mouseKeys().size())
        m_context.setSelKeyIndex(index);
}

void ButtonScreenModel::hover(int index) {
    if (m_hovered == index)
        return;
    m_hovered = index;
    emit changed();
}

// Only the button now hovered may clear the hover. If the pointer enters button 3 before the leave
// of button 2 arrives, unhover(2) must not close the menu of button 3.
void ButtonScreenModel::unhover(int index) {
    if (m_hovered != index)
        return;
    m_hovered = -1;
    emit changed();
}

// A hovered button without actions shows no menu, as with the left button while it is at its
// default.
int ButtonScreenModel::menuShown() const {
    return m_hovered >= 0 && !menuActions(m_hovered).isEmpty() ? m_hovered : -1;
}

// A button at its default gets Disable alone, a changed one gets both with restore first, and a
// changed left button gets restore alone.
QList<ButtonScreenModel::MenuAction> ButtonScreenModel::menuActions(int index) const {
    if (index < 0 || index >= m_context.mouseKeys().size())
        return {};
    QList<MenuAction> actions;
    if (!isAtDefault(index))
        actions.append(MenuAction::RestoreDefault);
    // The left button can only go back to its default: a mouse without it is hard to rescue.
    if (index != LeftButton)
        actions.append(MenuAction::Disable);
    return actions;
}

void ButtonScreenModel::chooseMenuAction(int index, MenuAction action) {
    // The actions are worked out again, because the key may have changed since the menu was drawn.
    if (!menuActions(index).contains(action))
        return;
    m_hovered = -1;
    if (action == MenuAction::RestoreDefault) {
        // A restore does not go through apply and records no undo step, so the step from an
        // earlier assignment is dropped with it.
        m_undo.reset();
        m_context.setSelKeyIndex(-1);
        // Started, not awaited: the context finishes it even when this screen goes away.
        m_context.work().start(t3orb::resetSingleKey(m_context, m_context.connectedMouse(), index),
                               lcContext(), "restoring a button");
        emit changed();
        return;
    }
    // Disabling is an ordinary assignment with three zero codes, so unlike a restore it can be
    // undone.
    startApply(index, Assignment{QStringLiteral("forbidden"), assignment::mouseButton, 0, 0, 0});
    // The key list already holds the new assignment here, so the editor rereads the disabled
    // button and not its old combination.
    m_context.setSelKeyIndex(index);
    say(Notice::Kind::Success, configured(m_context.t(QStringLiteral("forbidden"))), DisabledMs);
    emit changed();
}

// Without a known default the answer is true: there is nothing to go back to, so no restore is
// offered.
bool ButtonScreenModel::isAtDefault(int index) const {
    const MouseKeyList &keys = m_context.mouseKeys();
    const auto &defaults = m_context.mouseConfig();
    if (index < 0 || index >= keys.size())
        return true;
    if (!defaults || index >= defaults->keys.size())
        return true;
    return sameBytes(keys[index], defaults->keys[index]);
}

// An empty key list counts as all default, which makes restoreAll do nothing before the keys are
// loaded.
bool ButtonScreenModel::allAtDefault() const {
    for (int i = 0; i < m_context.mouseKeys().size(); ++i) {
        if (!isAtDefault(i))
            return false;
    }
    return true;
}

void ButtonScreenModel::restoreAll() {
    if (allAtDefault())
        return;
    m_undo.reset();
    m_hovered = -1;
    m_context.setSelKeyIndex(-1);
    m_context.work().start(t3orb::resetAllMouseKeys(m_context, m_context.connectedMouse()),
                           lcContext(), "restoring every button");
    emit changed();
}

// --- the assignment panel ---

void ButtonScreenModel::setTab(Tab tab) {
    if (m_tab == tab)
        return;
    m_tab = tab;
    emit changed();
}

ButtonScreenModel::FunctionTabState &ButtonScreenModel::state(keys::FunctionTab tab) {
    return m_functionTabs[slotOf(tab)];
}

// Built on first use and then kept for the life of the model, because the list also carries each
// group's open or closed state.
const keys::FunctionGroupList &ButtonScreenModel::groups(keys::FunctionTab tab) {
    FunctionTabState &s = state(tab);
    if (!s.groups)
        s.groups = keys::groupsOfTab(tab, m_os);
    return *s.groups;
}

// The filter runs only when no result is stored. Anything that changes what matches has to reset
// shown, as applyKeyword and the language change do, or the old result stays on screen.
const QList<keys::FilteredGroup> &ButtonScreenModel::shownGroups(keys::FunctionTab tab) {
    FunctionTabState &s = state(tab);
    if (!s.shown) {
        const keys::TabSearch search = keys::tabSearch(tab, m_context.translator());
        s.shown = keys::filterGroups(groups(tab), m_keyword, search.groupTest, search.entryTest);
    }
    return *s.shown;
}

void ButtonScreenModel::toggleGroup(keys::FunctionTab tab, qsizetype group) {
    // Called for its side effect: it fills s.groups, which is dereferenced below.
    groups(tab);
    FunctionTabState &s = state(tab);
    if (group < 0 || group >= s.groups->size())
        return;
    (*s.groups)[group].show = !(*s.groups)[group].show;
    emit groupsChanged();
}

std::optional<ButtonScreenModel::EntryPosition>
ButtonScreenModel::highlighted(keys::FunctionTab tab) const {
    return m_functionTabs[slotOf(tab)].highlighted;
}

// Names on the keyboard tab are shown as they are; on the other tabs the name is a translation
// key.
QString ButtonScreenModel::entryText(keys::FunctionTab tab,
                                     const keys::FunctionEntry &entry) const {
    return tab == keys::FunctionTab::KeyboardKeys ? entry.name : m_context.t(entry.name);
}

QString ButtonScreenModel::entryDetail(keys::FunctionTab tab,
                                       const keys::FunctionEntry &entry) const {
    return tab == keys::FunctionTab::Commands ? entry.desc : QString();
}

// The position counts in the full group list, not in the filtered one. The pointer leads into the
// stored list, so it should be used at once and not kept.
const keys::FunctionEntry *ButtonScreenModel::entryAt(keys::FunctionTab tab,
                                                      EntryPosition position) {
    const keys::FunctionGroupList &list = groups(tab);
    if (position.group < 0 || position.group >= list.size())
        return nullptr;
    const QList<keys::FunctionEntry> &entries = list[position.group].keycodes;
    if (position.entry < 0 || position.entry >= entries.size())
        return nullptr;
    return &entries[position.entry];
}

void ButtonScreenModel::clickEntry(keys::FunctionTab tab, EntryPosition position) {
    const keys::FunctionEntry *entry = entryAt(tab, position);
    if (!entry)
        return;
    const int index = selected();
    if (index < 0) {
        // Beside the mouse picture, where the person has to click.
        say(Notice::Kind::Info, m_context.t(QStringLiteral("keyTip")), WarningMs,
            Notice::Place::TopRight);
        return;
    }
    if (index == LeftButton) {
        say(Notice::Kind::Warning, m_context.t(QStringLiteral("leftBtnNoChange")), WarningMs);
        return;
    }
    // Two texts are needed: keyName is the label stored with the button, while shown is the
    // translated entry name for the notice.
    const QString keyName = keys::assignedKeyName(tab, *entry, m_context.translator());
    const QString shown = m_context.t(entry->name);
    startApply(index, Assignment{keyName, entry->type, entry->code1, entry->code2, entry->code3});
    // Reached only when the click was accepted, so a refused click leaves the earlier highlight in
    // place.
    state(tab).highlighted = position;
    emit groupsChanged();
    say(Notice::Kind::Success, configured(shown), ConfiguredMs);
}

// Writes the five fields that drop reads back by the same names. A position outside the list gives
// empty bytes, which drop ignores because they do not parse to an object.
QByteArray ButtonScreenModel::dragPayload(keys::FunctionTab tab, EntryPosition position) {
    const keys::FunctionEntry *entry = entryAt(tab, position);
    if (!entry)
        return {};
    nlohmann::ordered_json item;
    item["type"] = entry->type;
    item["keyName"] = keys::assignedKeyName(tab, *entry, m_context.translator()).toStdString();
    item["code1"] = entry->code1;
    item["code2"] = entry->code2;
    item["code3"] = entry->code3;
    return QByteArray::fromStdString(item.dump());
}

void ButtonScreenModel::drop(int index, const QByteArray &payload) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so ends at the next check.
    const nlohmann::json item = nlohmann::json::parse(payload.toStdString(), nullptr, false);
    if (!item.is_object() || index < 0 || index >= m_context.mouseKeys().size())
        return;
    if (index == LeftButton) {
        say(Notice::Kind::Warning, m_context.t(QStringLiteral("leftBtnNoChange")), WarningMs);
        return;
    }
    const auto name = item.find("keyName");
    const QString keyName = name != item.end() && name->is_string()
                                ? QString::fromStdString(name->get<std::string>())
                                : QString();
    const Assignment assignment{keyName, intField(item, "type"), intField(item, "code1"),
                                intField(item, "code2"), intField(item, "code3")};
    startApply(index, assignment);
    // A macro is dropped under its own name, which no translation knows.
    const QString shown = assignment.type == assignment::macro ? keyName : m_context.t(keyName);
    say(Notice::Kind::Success, configured(shown), ConfiguredMs);
}

void ButtonScreenModel::typeSearch(const QString &text) {
    // Starting again replaces the pending timer, so the lists are filtered once after a pause in
    // typing and not at each keystroke.
    m_searchText = text;
    // The timer goes with this model, and with it the call.
    m_searchTimer = m_clock->start(SearchDelayMs, [this] { applyKeyword(); });
}

void ButtonScreenModel::applyKeyword() {
    // The timer that called this may go now; it is not used after.
    m_searchTimer.reset();
    const QString keyword = keys::searchKeyword(m_searchText);
    // The comparison is between prepared keywords, so an edit that searchKeyword reduces to the
    // same keyword costs no new filtering.
    if (keyword == m_keyword)
        return;
    m_keyword = keyword;
    // One keyword serves all function tabs, so the hidden ones must filter again too when they are
    // next shown.
    for (FunctionTabState &tab : m_functionTabs)
        tab.shown.reset();
    emit groupsChanged();
}

// --- the key-combination editor ---

bool ButtonScreenModel::combinationEnabled() const {
    return selected() >= 0;
}

// Stricter than combinationEnabled: the left button's combination can be seen and edited but not
// saved. While a save waits for its answer, m_saving keeps a second one from starting.
bool ButtonScreenModel::canSaveCombination() const {
    return selected() > LeftButton && !m_saving;
}

void ButtonScreenModel::toggleModifier(Modifier modifier) {
    if (!combinationEnabled())
        return;
    switch (modifier) {
    case Modifier::Ctrl:
        m_combination.ctrl = !m_combination.ctrl;
        break;
    case Modifier::Shift:
        m_combination.shift = !m_combination.shift;
        break;
    case Modifier::Alt:
        m_combination.alt = !m_combination.alt;
        break;
    case Modifier::Win:
        m_combination.win = !m_combination.win;
        break;
    }
    emit changed();
}

// Returns true only when the key was taken; otherwise the field keeps its old value. The code is
// turned into a usage and then into a name, and both steps must succeed, since saving later looks
// the usage up again by that name.
bool ButtonScreenModel::captureKey(const QString &code) {
    if (!combinationEnabled() || isModifierCode(code))
        return false;
    const std::optional<keys::Usage> usage = keys::usageOfCode(code);
    if (!usage)
        return false;
    const QStringView name = keys::keyNameOfUsage(*usage);
    if (name.isEmpty())
        return false;
    m_combination.key = name.toString();
    emit changed();
    return true;
}

void ButtonScreenModel::clearCombination() {
    if (!combinationEnabled())
        return;
    m_combination = Combination{};
    emit changed();
}

// These labels are more than decoration: combinationPreview joins them into the name saved with
// the button, so it differs between a Mac and other systems.
QString ButtonScreenModel::modifierLabel(Modifier modifier) const {
    const bool mac = m_os == keys::OperatingSystem::Mac;
    switch (modifier) {
    case Modifier::Ctrl:
        return mac ? QStringLiteral("Control") : QStringLiteral("Ctrl");
    case Modifier::Shift:
        return QStringLiteral("Shift");
    case Modifier::Alt:
        return mac ? QStringLiteral("Option") : QStringLiteral("Alt");
    case Modifier::Win:
        return mac ? QStringLiteral("Command") : QStringLiteral("Win");
    }
    return {};
}

// The order is fixed, whatever order the person pressed them in: Ctrl, Shift and a key named A
// give "Ctrl+Shift+A", or "Control+Shift+A" on a Mac.
QString ButtonScreenModel::combinationPreview() const {
    QStringList parts;
    if (m_combination.win)
        parts.append(modifierLabel(Modifier::Win));
    if (m_combination.ctrl)
        parts.append(modifierLabel(Modifier::Ctrl));
    if (m_combination.shift)
        parts.append(modifierLabel(Modifier::Shift));
    if (m_combination.alt)
        parts.append(modifierLabel(Modifier::Alt));
    if (!m_combination.key.isEmpty())
        parts.append(m_combination.key);
    return parts.join(u'+');
}

void ButtonScreenModel::saveCombination() {
    // Modifiers alone are not saved; a primary key is required.
    if (!canSaveCombination() || m_combination.key.isEmpty())
        return;
    m_context.work().start(saveCombinationTask(), lcContext(), "saving a combination");
}

QCoro::Task<void> ButtonScreenModel::saveCombinationTask() {
    const std::optional<keys::Usage> usage = keys::usageOfKeyName(m_combination.key);
    if (!usage)
        co_return;
    // One bit per modifier, the same bits rereadCombination reads back: Ctrl and Alt give 0x01 |
    // 0x04 = 5.
    const int mask = (m_combination.ctrl ? 0x01 : 0) | (m_combination.shift ? 0x02 : 0) |
                     (m_combination.alt ? 0x04 : 0) | (m_combination.win ? 0x08 : 0);
    // The context runs this task, so it can outlive the screen. After the wait no member may be
    // touched until self has been checked.
    QPointer<ButtonScreenModel> self(this);
    m_saving = true;
    emit changed();
    // Named before the wait: temporaries inside a co_await expression are not safe with every
    // compiler.
    Assignment combination{combinationPreview(), assignment::keyboard, mask, *usage, 0};
    // The selection is read before the wait, so choosing another button meanwhile does not
    // redirect the save.
    QCoro::Task<bool> write = apply(selected(), std::move(combination));
    const bool written = co_await std::move(write);
    if (!self)
        co_return;
    // Cleared on success and on failure alike; otherwise the editor could not save again.
    m_saving = false;
    if (written) {
        // An empty result or the key itself means there is no translation, and the built-in text
        // is used.
        QString text = m_context.t(QStringLiteral("combinedKeySaveTip"));
        if (text.isEmpty() || text == QLatin1String("combinedKeySaveTip"))
            text = QStringLiteral("组合键保存成功");
        say(Notice::Kind::Success, text, SavedMs);
    } else {
        // When the mouse's write failed, the key list and the profile already hold the new
        // combination; the notice concerns the mouse alone.
        say(Notice::Kind::Error, m_context.t(QStringLiteral("setFail")), WarningMs);
    }
    emit changed();
}

// Fills the editor from the selected button, replacing unsaved edits. code1 holds the modifier
// bits and code2 the key: 0x03 shows Ctrl and Shift, 0x11 shows only Ctrl. A button that holds no
// keyboard assignment empties the editor.
void ButtonScreenModel::rereadCombination() {
    const int index = selected();
    const MouseKeyList &keys = m_context.mouseKeys();
    Combination next;
    if (index >= 0 && index < keys.size() && keys[index].type == assignment::keyboard) {
        // Only the left-hand modifier bits are shown; the editor has no right-hand keys.
        const int mask = keys[index].code1;
        next.ctrl = mask & 0x01;
        next.shift = mask & 0x02;
        next.alt = mask & 0x04;
        next.win = mask & 0x08;
        next.key = keys::keyNameOfUsage(keys[index].code2).toString();
    }
    m_combination = next;
}

// --- undo ---

bool ButtonScreenModel::canUndo() const {
    if (!m_undo)
        return false;
    const MouseKeyList &keys = m_context.mouseKeys();
    // Only while the button still holds what this screen gave it.
    return m_undo->index < keys.size() && keys[m_undo->index] == m_undo->after;
}

void ButtonScreenModel::undo() {
    if (!canUndo())
        return;
    // Copied first, because the reset on the next line destroys the stored step.
    const MouseKey before = m_undo->before;
    m_undo.reset();
    // Calls assignButton directly and not apply, so the undo records no step of its own and cannot
    // be undone in turn.
    m_context.work().start(assignButton(m_context, before.index,
                                        Assignment{before.keyName, before.type, before.code1,
                                                   before.code2, before.code3}),
                           lcContext(), "undoing an assignment");
    say(Notice::Kind::Success, configured(m_context.t(before.keyName)), ConfiguredMs);
    emit changed();
}

// --- shared steps ---

QCoro::Task<bool> ButtonScreenModel::apply(int index, Assignment assignment) {
    const MouseKeyList &keys = m_context.mouseKeys();
    // assignButton refuses such an index and answers false, so the earlier undo step stays as it
    // was.
    if (index < 0 || index >= keys.size())
        return assignButton(m_context, index, std::move(assignment));
    // This must be a copy taken before assignButton, which replaces the list that keys refers to.
    const MouseKey before = keys[index];
    QCoro::Task<bool> write = assignButton(m_context, index, assignment);
    // The list has changed by now; the write runs on.
    if (index < m_context.mouseKeys().size())
        m_undo = Undo{index, before, m_context.mouseKeys()[index]};
    return write;
}

// For callers that do not need the mouse's answer. They go on at once and show their notice while
// the write may still be running; a failed write is only logged.
void ButtonScreenModel::startApply(int index, Assignment assignment) {
    m_context.work().start(apply(index, std::move(assignment)), lcContext(), "assigning a button");
}

// Any change of the key list reloads the editor, including those this model makes itself.
void ButtonScreenModel::followKeys() {
    rereadCombination();
    emit changed();
}

void ButtonScreenModel::say(Notice::Kind kind, const QString &text, int durationMs,
                            Notice::Place place) {
    emit notice(Notice{kind, text, durationMs, m_context.t(QStringLiteral("tips")), place});
}

QString ButtonScreenModel::configured(const QString &name) const {
    return m_context.t(QStringLiteral("haveSet")) + QStringLiteral("：") + name;
}

} // namespace t3orb
