/*
 * Keeps a display order, a keyword filter and a batch selection over the store's macro list, and
 * runs the operations behind the clicks. m_order and m_selected hold positions in the store's
 * list, so they must follow its changes: followList does this on the store's signal, and a
 * deletion first remaps them through forgetPositions. rebuildRows then derives m_rows from both
 * and emits changed(). Mouse writes may outlast the model, so coroutines with work left after
 * their wait check a QPointer first.
 */
#include "MacroTabModel.h"

#include "macros/MacroFileLimits.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/MacrosLogging.h"

#include "context/DeviceContext.h"
#include "i18n/Translator.h"
#include "protocol/MouseKey.h"
#include "store/BoundedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace t3orb {

MacroTabModel::MacroTabModel(DeviceContext &context, std::function<QDateTime()> now,
                             QObject *parent)
    : QObject(parent), m_context(context), m_now(std::move(now)) {
    // An empty std::function throws when called, so the system clock stands in before an export
    // can use it.
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTime(); };
    connect(&context.macro(), &MacroStore::macroListChanged, this, &MacroTabModel::followList);
    // Texts are looked up on each call, so a new language or selected button needs no rebuild,
    // just a signal to read them again.
    connect(&context.translator(), &Translator::languageChanged, this, &MacroTabModel::changed);
    connect(&context, &DeviceContext::selKeyIndexChanged, this, &MacroTabModel::changed);
    // Fills the order and rows from the list as it stands; the changed() this emits comes before
    // the creator of the model can connect to it.
    followList();
}

MacroTabModel::~MacroTabModel() = default;

QString MacroTabModel::text(const QString &key) const {
    return m_context.t(key);
}

bool MacroTabModel::isUserMacro(int position) const {
    const MacroList macros = m_context.macro().macroList();
    return position >= 0 && position < macros.size() && !isFireKeyMacro(macros[position]);
}

// Brings order and selection in line with the store's list. Positions that still name a user macro
// keep their place, others drop out, and new ones go to the end: with m_order [4, 1] and user
// macros at 1, 2 and 4, the result is [4, 1, 2]. It compares positions, not macros, so it can't
// tell by itself that a deletion has shifted them.
void MacroTabModel::followList() {
    const MacroList macros = m_context.macro().macroList();
    QList<int> users;
    for (qsizetype i = 0; i < macros.size(); ++i) {
        if (!isFireKeyMacro(macros[i]))
            users.append(int(i));
    }
    QList<int> order;
    for (const int position : std::as_const(m_order)) {
        if (users.contains(position) && !order.contains(position))
            order.append(position);
    }
    for (const int position : std::as_const(users)) {
        if (!order.contains(position))
            order.append(position); // new macros come last
    }
    m_order = order;
    const QSet<int> userSet(users.begin(), users.end());
    // The selection must stay a subset of m_order, because selectAllState compares nothing but
    // their sizes.
    m_selected.intersect(userSet);
    rebuildRows();
}

// Indexes the store's list without a bounds check, so m_order must already match that list when
// this runs.
void MacroTabModel::rebuildRows() {
    const MacroList macros = m_context.macro().macroList();
    m_rows.clear();
    for (const int position : std::as_const(m_order)) {
        const Macro &macro = macros[position];
        // m_keyword is stored in lower case, so lowering the name is enough to ignore case; an
        // empty keyword lets every macro through.
        if (!m_keyword.isEmpty() && !macro.name.toLower().contains(m_keyword))
            continue;
        m_rows.append(Row{position, macro.name, macro.active.value_or(false),
                          m_selected.contains(position), macroMemoryBytes(macro)});
    }
    emit changed();
}

void MacroTabModel::setKeyword(const QString &keyword) {
    const QString normalized = keyword.trimmed().toLower();
    // Compares the normalized text, so typing a blank or changing case neither rebuilds the rows
    // nor emits changed().
    if (normalized == m_keyword)
        return;
    m_keyword = normalized;
    rebuildRows();
}

// Both arguments are store positions and are first turned into places in m_order. With the order
// [4, 1, 2], moving 4 to 2 means place 0 to place 2 and gives [1, 2, 4]; moving 2 to 4 gives [2,
// 4, 1].
bool MacroTabModel::moveInDisplay(int from, int to) {
    const qsizetype fromIndex = m_order.indexOf(from);
    const qsizetype toIndex = m_order.indexOf(to);
    if (fromIndex < 0 || toIndex < 0)
        return false;
    if (fromIndex != toIndex) {
        m_order.move(fromIndex, toIndex);
        rebuildRows();
    }
    return true;
}

int MacroTabModel::userMacroCount() const {
    // The namespace is spelled out because the member of the same name hides the free function.
    return t3orb::userMacroCount(m_context.macro().macroList());
}

QString MacroTabModel::headerText() const {
    return QStringLiteral("%1 (%2/%3)")
        .arg(text(QStringLiteral("myCreated")))
        .arg(userMacroCount())
        .arg(MACRO_LIMIT);
}

bool MacroTabModel::canCreate() const {
    return userMacroCount() < MACRO_LIMIT;
}

void MacroTabModel::setBatchMode(bool on) {
    if (on == m_batch)
        return;
    m_batch = on;
    if (!on)
        m_selected.clear();
    rebuildRows();
}

QString MacroTabModel::batchSwitchText() const {
    return text(m_batch ? QStringLiteral("exitBatch") : QStringLiteral("batchOp"));
}

Qt::CheckState MacroTabModel::selectAllState() const {
    // Tested first so that an empty list, where both sizes are 0, shows as unchecked rather than
    // checked.
    if (m_selected.isEmpty())
        return Qt::Unchecked;
    return m_selected.size() == m_order.size() ? Qt::Checked : Qt::PartiallyChecked;
}

// Works on m_order, not m_rows, so macros hidden by the keyword are selected too. A partial
// selection becomes a full one.
void MacroTabModel::toggleSelectAll() {
    if (selectAllState() == Qt::Checked)
        m_selected.clear();
    else
        m_selected = QSet<int>(m_order.begin(), m_order.end());
    rebuildRows();
}

void MacroTabModel::toggleSelected(int position) {
    if (!m_order.contains(position))
        return;
    // QSet::remove returns true when the position was in the set, so a single lookup decides
    // between clearing and adding.
    if (!m_selected.remove(position))
        m_selected.insert(position);
    rebuildRows();
}

QList<int> MacroTabModel::selection() const {
    QList<int> positions(m_selected.begin(), m_selected.end());
    // QSet has no defined order, so the positions are sorted here.
    std::sort(positions.begin(), positions.end());
    return positions;
}

QString MacroTabModel::exportSelectedText() const {
    return QStringLiteral("%1 (%2)")
        .arg(text(QStringLiteral("exportSelected")))
        .arg(m_selected.size());
}

QString MacroTabModel::deleteSelectedText() const {
    return QStringLiteral("%1 (%2)").arg(text(QStringLiteral("delete"))).arg(m_selected.size());
}

void MacroTabModel::clickRow(int position) {
    if (m_batch) {
        toggleSelected(position);
        return;
    }
    m_context.work().start(bind(position), lcMacros(), "binding a macro");
}

QCoro::Task<MacroBindResult> MacroTabModel::bind(int position) {
    // The model may be destroyed while the key table is being written. The notices then fall away,
    // but the caller still gets the result.
    QPointer<MacroTabModel> self(this);
    QCoro::Task<MacroBindResult> task = bindMacroToSelected(m_context, position);
    const MacroBindResult result = co_await std::move(task);
    if (self && result == MacroBindResult::LeftButtonRefused)
        say(Notice::Kind::Warning, text(QStringLiteral("leftBtnNoChange")), NoticeMs);
    if (self && result == MacroBindResult::DoesNotFit)
        say(Notice::Kind::Error, macroMemoryFullText(m_context.translator(), memoryUse()),
            NoticeMs);
    co_return result;
}

QByteArray MacroTabModel::dragPayload(int position) const {
    if (!isUserMacro(position))
        return {};
    const Macro macro = m_context.macro().macroList()[position];
    // code1 carries the store position and code3 the loop mode. toStdString gives UTF-8, which
    // dump() requires of its strings.
    const nlohmann::json item{{"type", assignment::macro},
                              {"keyName", macro.name.toStdString()},
                              {"code1", position},
                              {"code2", 0},
                              {"code3", macro.type}};
    return QByteArray::fromStdString(item.dump());
}

QByteArray MacroTabModel::reorderPayload(int position) const {
    return QByteArray::fromStdString(nlohmann::json{{"fromIndex", position}}.dump());
}

std::optional<int> MacroTabModel::reorderSource(const QByteArray &payload) {
    // With exceptions turned off, malformed text parses to a discarded value, which fails
    // is_object(). The key is checked before it is read because operator[] on a const object needs
    // it to exist. The range is not checked here; moveInDisplay refuses positions it does not
    // know.
    const nlohmann::json item = nlohmann::json::parse(payload.toStdString(), nullptr, false);
    if (!item.is_object() || !item.contains("fromIndex") || !item["fromIndex"].is_number_integer())
        return std::nullopt;
    return item["fromIndex"].get<int>();
}

QString MacroTabModel::deleteQuestion(int position) const {
    const MacroList macros = m_context.macro().macroList();
    const QString name =
        position >= 0 && position < macros.size() ? macros[position].name : QString();
    return text(QStringLiteral("sureDelPre")) + name + text(QStringLiteral("sureDelAfter"));
}

QString MacroTabModel::deleteSelectedTitle() const {
    return text(QStringLiteral("delConfigFile"));
}

QString MacroTabModel::deleteSelectedQuestion() const {
    return text(QStringLiteral("sureDeleteSelected"))
        .replace(QStringLiteral("{count}"), QString::number(m_selected.size()));
}

// Lowers each surviving position by the number of deleted positions below it. Deleting 1 and 3
// turns the order [4, 0, 3, 2] into [2, 0, 1]. `deleted` must hold no duplicates, as each would
// count twice. No rows are rebuilt here, since the new positions do not fit the store's list until
// the deletion has happened.
void MacroTabModel::forgetPositions(const QList<int> &deleted) {
    const auto shifted = [&deleted](int position) {
        return position - int(std::count_if(deleted.begin(), deleted.end(),
                                            [position](int d) { return d < position; }));
    };
    QList<int> order;
    for (const int position : std::as_const(m_order)) {
        if (!deleted.contains(position))
            order.append(shifted(position));
    }
    m_order = order;
    QSet<int> selected;
    for (const int position : std::as_const(m_selected)) {
        if (!deleted.contains(position))
            selected.insert(shifted(position));
    }
    m_selected = selected;
}

QCoro::Task<bool> MacroTabModel::deleteOne(int position) {
    if (!isUserMacro(position))
        co_return false;
    QPointer<MacroTabModel> self(this);
    // Must come before deleteMacros, which starts at once and changes the store before it first
    // waits. Deleting 0 from the order [2, 0, 1] has to leave [1, 0]; followList working from the
    // old positions would give [0, 1].
    forgetPositions({position});
    QCoro::Task<int> task = deleteMacros(m_context, {position});
    const int deleted = co_await std::move(task);
    if (self && deleted > 0)
        say(Notice::Kind::Success, text(QStringLiteral("deleteSuccess")), ShortNoticeMs);
    // The count is of macros that left the store's list; a failed mouse write is logged and does
    // not lower it.
    co_return deleted > 0;
}

QCoro::Task<bool> MacroTabModel::deleteSelected() {
    QList<int> positions;
    for (const int position : selection()) {
        if (isUserMacro(position))
            positions.append(position);
    }
    if (positions.isEmpty())
        co_return false;
    QPointer<MacroTabModel> self(this);
    forgetPositions(positions);
    // Also drops any selected position that the filter above passed over. Batch mode itself stays
    // on.
    m_selected.clear();
    QCoro::Task<int> task = deleteMacros(m_context, positions);
    const int deleted = co_await std::move(task);
    if (self && deleted > 0)
        say(Notice::Kind::Success, text(QStringLiteral("deleteSuccess")), ShortNoticeMs);
    co_return deleted > 0;
}

std::optional<MacroFile> MacroTabModel::exportOne(int position) const {
    if (!isUserMacro(position))
        return std::nullopt;
    return exportMacro(m_context.macro().macroList()[position]);
}

std::optional<MacroFile> MacroTabModel::exportAll() const {
    if (!canExport())
        return std::nullopt;
    return exportAllMacros(m_context.macro().macroList(), m_now());
}

std::optional<MacroFile> MacroTabModel::exportSelected() const {
    QList<int> positions;
    for (const int position : selection()) {
        if (isUserMacro(position))
            positions.append(position);
    }
    if (positions.isEmpty())
        return std::nullopt;
    return exportSelectedMacros(m_context.macro().macroList(), positions, m_now());
}

QCoro::Task<void> MacroTabModel::importFile(QString path) {
    const QString name = QFileInfo(path).fileName();
    const QString lower = name.toLower();
    // Other file types are ignored without a notice. The suffix is matched in lower case, while
    // the name is passed on as it was.
    if (!lower.endsWith(QStringLiteral(".json")) && !lower.endsWith(QStringLiteral(".zip")))
        co_return;
    // Read whole only up to the limit, and only from a regular file: a pipe or a link to an
    // endless device would otherwise hang the import or fill memory.
    const BoundedFileRead file = readBoundedFile(path, macrofile::MaxFileBytes);
    if (!file.ok()) {
        qCWarning(lcMacros).noquote() << "macro file refused:" << file.problem;
        if (file.status == BoundedFileRead::Status::TooLarge)
            say(Notice::Kind::Error, text(QStringLiteral("macroFileTooLarge")), NoticeMs);
        else
            say(Notice::Kind::Error, text(QStringLiteral("parsingFailure")), ShortNoticeMs);
        co_return;
    }
    // Nothing of the model is used after this wait, so no QPointer is needed here; importBytes
    // keeps its own.
    QCoro::Task<void> task = importBytes(file.bytes, name);
    co_await std::move(task);
}

QCoro::Task<void> MacroTabModel::importBytes(QByteArray bytes, QString fileName) {
    // At the macro limit the import ends without a notice.
    if (!canImport())
        co_return;
    QPointer<MacroTabModel> self(this);
    QCoro::Task<MacroImportOutcome> task = importMacros(m_context, std::move(bytes), fileName);
    const MacroImportOutcome outcome = co_await std::move(task);
    if (!self)
        co_return;
    switch (outcome.status) {
    case MacroImportOutcome::Status::NotAMacroFile:
        co_return;
    case MacroImportOutcome::Status::ParsingFailure:
        say(Notice::Kind::Error, text(QStringLiteral("parsingFailure")), ShortNoticeMs);
        co_return;
    case MacroImportOutcome::Status::TooLarge:
        say(Notice::Kind::Error, text(QStringLiteral("macroFileTooLarge")), NoticeMs);
        co_return;
    case MacroImportOutcome::Status::DoesNotFit:
        // The figures come from the outcome because memoryUse() counts the stored list, which does
        // not include the refused macros.
        say(Notice::Kind::Error, macroMemoryFullText(m_context.translator(), outcome.memory),
            NoticeMs);
        co_return;
    case MacroImportOutcome::Status::Imported:
        break;
    }
    const QString imported = text(QStringLiteral("importSuccess"));
    const QString count = QStringLiteral(" x%1").arg(outcome.importedCount);
    // The count is left out for a single macro unless the limit was reached: three macros add "
    // x3", one adds nothing, and one that hit the limit adds " x1" before the limit text.
    if (outcome.limitReached)
        say(Notice::Kind::Warning,
            imported + count + QStringLiteral("，") + text(QStringLiteral("maxLimit")),
            LimitNoticeMs);
    else
        say(Notice::Kind::Success, outcome.importedCount == 1 ? imported : imported + count,
            ShortNoticeMs);
}

// Measures the whole list, rapid-fire macros included, unlike userMacroCount.
MacroMemoryUse MacroTabModel::memoryUse() const {
    return macroMemoryUse(m_context.macro().macroList());
}

QString MacroTabModel::memoryText() const {
    const MacroMemoryUse use = memoryUse();
    return m_context.translator().t(
        QStringLiteral("macroMemory"),
        {{QStringLiteral("used"), use.usedBytes}, {QStringLiteral("total"), use.capacityBytes}});
}

QString MacroTabModel::memoryAddsText(int position) const {
    const MacroList macros = m_context.macro().macroList();
    if (position < 0 || position >= macros.size())
        return {};
    return m_context.translator().t(
        QStringLiteral("macroMemoryAdds"),
        {{QStringLiteral("bytes"), macroMemoryBytes(macros[position])}});
}

void MacroTabModel::say(Notice::Kind kind, const QString &message, int durationMs) {
    emit notice(Notice{kind, message, durationMs, text(QStringLiteral("tips"))});
}

} // namespace t3orb
