#pragma once

#include "widgets/PanelDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace t3orb {
class DeviceContext;
class ProfileProgramsModel;
} // namespace t3orb

namespace t3orb::ui {

// The programs of one profile: a list with Remove, a running program or a program file to add,
// the switch that lets the active profile follow the program in front, and the profile that
// comes back when none is. Every change is stored at once; a refused one is told in the dialog.
class ProfileProgramsDialog : public PanelDialog {
    Q_OBJECT
public:
    ProfileProgramsDialog(DeviceContext &context, int index, QWidget *parent = nullptr);
    ~ProfileProgramsDialog() override;

    QListWidget *programList() const { return m_list; }
    QCheckBox *followSwitch() const { return m_follow; }
    QComboBox *returnChoice() const { return m_return; }
    QString shownError() const;
    // Adds a program by path or name as the two add buttons do.
    void addProgram(const QString &pathOrName);

private:
    void refresh();
    void removeSelected();
    void chooseRunning();
    void chooseFile();
    void tell(const QString &text);

    DeviceContext &m_context;
    std::unique_ptr<ProfileProgramsModel> m_model;
    int m_index;
    QListWidget *m_list;
    QLabel *m_empty;
    QPushButton *m_remove;
    QPushButton *m_addRunning;
    QPushButton *m_addFile;
    QCheckBox *m_follow;
    QComboBox *m_return;
    QLabel *m_error;
};

} // namespace t3orb::ui
