#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace t3orb {
class DeviceContext;
class ProfilePanelModel;
struct Notice;
} // namespace t3orb

namespace t3orb::ui {

class ConfirmDialog;
class ProfileNameDialog;
class ProfileRow;

// The column at the left of the device screens: the mouse's name, Create and Import, and one
// row per profile. A click on a row switches to that profile; each row's menu renames, exports
// or deletes it. A profile file dropped on the panel is imported like a chosen one.
class ProfilePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 250;

    explicit ProfilePanel(DeviceContext &context, QWidget *parent = nullptr);
    ~ProfilePanel() override;

    ProfilePanelModel &model() const { return *m_model; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *importButton() const { return m_import; }
    const QList<ProfileRow *> &rows() const { return m_rows; }
    // The dialog open now, if any; for the tests and the screen renderer.
    QDialog *openDialog() const { return m_dialog && m_dialog->isVisible() ? m_dialog : nullptr; }

    void openCreateDialog();
    void openRenameDialog(int index);
    void openProgramsDialog(int index);
    void askDelete(int index);
    void exportProfile(int index);
    void importFromChooser();
    void importFiles(const QStringList &paths);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void retranslate();
    void switchTo(int index);
    void moveFocus(int index, int steps);
    void notify(const Notice &notice, bool belowTopBar);
    void keepDialog(QDialog *dialog);

    DeviceContext &m_context;
    std::unique_ptr<ProfilePanelModel> m_model;
    QLabel *m_title;
    QPushButton *m_create;
    QPushButton *m_import;
    QVBoxLayout *m_list;
    QList<ProfileRow *> m_rows;
    QPointer<QDialog> m_dialog;
};

} // namespace t3orb::ui
