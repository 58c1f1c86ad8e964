#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace t3orb {

class ClockTimeout;
class DeviceContext;
class MacroTabModel;
struct Notice;
} // namespace t3orb

namespace t3orb::ui {

class ConfirmDialog;
class MacroRow;
class MacroRowMenu;
class MemoryMeter;
class SelectAllBox;

// The macro tab of the button screen's assignment panel: its tip, Create / Export / Import, the
// memory meter, the "Created by Me (n/31)" header with the batch switch, the batch bar, and the
// list of the user's macros. It shows MacroTabModel's state and forwards clicks, drags and drops
// to it; the questions before deleting and the file dialogs are its own. Creating and editing
// happen elsewhere: the tab only asks for them.
class MacroTab : public QWidget {
    Q_OBJECT
public:
    explicit MacroTab(DeviceContext &context, QWidget *parent = nullptr);
    ~MacroTab() override;

    MacroTabModel &model() const { return *m_model; }

    QLabel *tipLabel() const { return m_tip; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *importButton() const { return m_import; }
    MemoryMeter *meter() const { return m_meter; }
    QLabel *headerLabel() const { return m_header; }
    QPushButton *batchSwitch() const { return m_batchSwitch; }
    QWidget *batchBar() const { return m_batchBar; }
    SelectAllBox *selectAllBox() const { return m_selectAll; }
    QPushButton *exportSelectedButton() const { return m_exportSelected; }
    QPushButton *deleteSelectedButton() const { return m_deleteSelected; }
    QLabel *emptyLabel() const { return m_empty; }
    // The rows shown, in display order.
    QList<MacroRow *> rows() const;
    MacroRowMenu *rowMenu() const { return m_menu; }
    // The question before a delete, while it shows.
    ConfirmDialog *confirmDialog() const;

public slots:
    // The search keyword of the panel.
    void setKeyword(const QString &keyword);

protected:
    // Escape on a row closes its menu, however it opened.
    void keyPressEvent(QKeyEvent *event) override;

signals:
    // The user asked for the creator, or for the editor on the macro at `position`.
    void createRequested();
    void editRequested(int position);

private:
    void refresh();
    void refreshRows();
    void showNotice(const t3orb::Notice &notice);
    void openMenu(int position);
    void closeMenu();
    // Alt+Up / Alt+Down on a row: one place up (-1) or down (+1) among the rows shown.
    void moveRow(int position, int step);
    void focusRow(int position);
    void askDelete(int position);
    void askDeleteSelected();
    void ask(const QString &title, const QString &message, const std::function<void()> &confirmed);
    void exportFile(int position);
    void exportAll();
    void exportSelected();
    void importFromChooser();

    DeviceContext &m_context;
    MacroTabModel *m_model;
    QLabel *m_tip;
    QPushButton *m_create;
    QPushButton *m_export;
    QPushButton *m_import;
    MemoryMeter *m_meter;
    QLabel *m_header;
    QPushButton *m_batchSwitch;
    QWidget *m_batchBar;
    SelectAllBox *m_selectAll;
    QPushButton *m_exportSelected;
    QPushButton *m_deleteSelected;
    QScrollArea *m_scroll;
    QWidget *m_listBody;
    QVBoxLayout *m_list;
    QLabel *m_empty;
    QList<MacroRow *> m_rows;
    MacroRowMenu *m_menu;
    std::unique_ptr<ClockTimeout> m_menuOpen;
    std::unique_ptr<ClockTimeout> m_menuClose;
    int m_menuPending = -1;
    QPointer<ConfirmDialog> m_confirm;
};

} // namespace t3orb::ui
