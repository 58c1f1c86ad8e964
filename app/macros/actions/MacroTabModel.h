#pragma once

#include "base/Notice.h"
#include "macros/MacroExport.h"
#include "macros/MacroMemory.h"

#include "MacroListOperations.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace t3orb {

class DeviceContext;

// The macro tab of the button screen without its widgets: the user's macros (never the
// rapid-fire macro) filtered by the panel's keyword in a display order of their own, batch mode
// with its selection, the enabled states, the texts and questions, the memory meter, and the
// operations behind every click — bind, delete, export, import — each run through the whole core
// operation. Positions are those of the store's list, as the bindings use them.
class MacroTabModel : public QObject {
    Q_OBJECT
public:
    // Hovering the menu icon opens its menu after this long; leaving icon and menu closes it
    // after the other.
    static constexpr int MenuOpenDelayMs = 80;
    static constexpr int MenuCloseDelayMs = 150;
    static constexpr int NoticeMs = 3000;
    static constexpr int ShortNoticeMs = 2000;
    static constexpr int LimitNoticeMs = 2500;

    // The data items of a dragged row: the assignment for a button hotspot, and the position for
    // a drop on another row.
    static QString payloadFormat() { return QStringLiteral("keyCode"); }
    static QString reorderFormat() { return QStringLiteral("macro-reorder"); }
    // What the file chooser offers.
    static QString importFilter() {
        return QStringLiteral("JSON, ZIP (*.json *.zip *.JSON *.ZIP)");
    }

    struct Row {
        int position = 0; // in the store's list
        QString name;
        bool active = false;
        bool selected = false;
        int memoryBytes = 0; // what the macro takes of the mouse's macro memory

        bool operator==(const Row &) const = default;
    };

    // `now` gives the local time for the archive names; the system's when none is given.
    explicit MacroTabModel(DeviceContext &context, std::function<QDateTime()> now = {},
                           QObject *parent = nullptr);
    ~MacroTabModel() override;

    QString text(const QString &key) const;

    // --- the list ---
    // The macros shown, in display order.
    const QList<Row> &rows() const { return m_rows; }
    // The text the panel's search box settled on; trimmed and lower-cased here.
    void setKeyword(const QString &keyword);
    const QString &keyword() const { return m_keyword; }
    // The user macros, in display order, whatever the keyword.
    QList<int> displayOrder() const { return m_order; }
    // Moves the macro at `from` to the display place of the macro at `to`; only the list on
    // screen changes, neither the store nor a binding. False when either is no user macro.
    bool moveInDisplay(int from, int to);

    // --- header and buttons ---
    int userMacroCount() const;
    // "Created by Me (3/31)".
    QString headerText() const;
    bool canCreate() const;
    bool canImport() const { return canCreate(); }
    bool canExport() const { return userMacroCount() > 0; }

    // --- batch mode ---
    bool batchMode() const { return m_batch; }
    // Leaving batch mode clears the selection.
    void setBatchMode(bool on);
    QString batchSwitchText() const;
    // Checked with every user macro selected, partly checked with some.
    Qt::CheckState selectAllState() const;
    // Selects every user macro, or none when all were.
    void toggleSelectAll();
    void toggleSelected(int position);
    // Ascending positions.
    QList<int> selection() const;
    QString exportSelectedText() const;
    QString deleteSelectedText() const;

    // --- rows ---
    // A click on a row: toggles it in batch mode, else binds the macro to the selected button.
    void clickRow(int position);
    // The whole bind, with the notice for the left button.
    QCoro::Task<MacroBindResult> bind(int position);
    // The "keyCode" item of a dragged row, and its "macro-reorder" item.
    QByteArray dragPayload(int position) const;
    QByteArray reorderPayload(int position) const;
    // The position a "macro-reorder" item carries.
    static std::optional<int> reorderSource(const QByteArray &payload);

    // --- deleting ---
    QString deleteQuestion(int position) const;
    QString deleteSelectedTitle() const;
    QString deleteSelectedQuestion() const;
    // True when a macro went (then the notice `deleteSuccess` follows).
    QCoro::Task<bool> deleteOne(int position);
    QCoro::Task<bool> deleteSelected();

    // --- files ---
    std::optional<MacroFile> exportOne(int position) const;
    std::optional<MacroFile> exportAll() const;
    std::optional<MacroFile> exportSelected() const;
    // Imports a chosen file; the notice follows. A file past the bounds of a macro file, or
    // whose macros would not fit the mouse's macro memory with the others, is refused whole and
    // says so.
    QCoro::Task<void> importFile(QString path);
    QCoro::Task<void> importBytes(QByteArray bytes, QString fileName);

    // --- the memory meter ---
    MacroMemoryUse memoryUse() const;
    // "Macro memory: 412 / 2048 bytes".
    QString memoryText() const;
    // "Adds 24 bytes" for the macro at `position`.
    QString memoryAddsText(int position) const;

signals:
    void changed();
    void notice(const t3orb::Notice &notice);

private:
    void followList();
    void rebuildRows();
    bool isUserMacro(int position) const;
    void say(Notice::Kind kind, const QString &text, int durationMs);
    // Remaps order and selection for the positions of `deleted` going from the list.
    void forgetPositions(const QList<int> &deleted);

    DeviceContext &m_context;
    std::function<QDateTime()> m_now;
    QString m_keyword;
    QList<int> m_order;
    QSet<int> m_selected;
    bool m_batch = false;
    QList<Row> m_rows;
};

} // namespace t3orb
