#pragma once

#include <QWidget>

class QMenu;
class QToolButton;

namespace t3orb {
class Translator;
}

namespace t3orb::ui {

// One profile in the side panel: its name, the active profile's accent bar, and the "…" menu
// with Rename, Export and Delete. Focusable: Up/Down move to the next row, Enter switches, F2
// renames, Delete deletes, the menu key opens the menu.
class ProfileRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 64;

    ProfileRow(int index, Translator &translator, QWidget *parent = nullptr);

    void showProfile(const QString &name, bool active, bool busy, bool canRename, bool canDelete);
    int index() const { return m_index; }
    QString name() const { return m_name; }
    bool isActive() const { return m_active; }
    QToolButton *menuButton() const { return m_more; }
    // The menu, open or not; for the tests.
    QMenu *menu() const { return m_menu; }
    void openMenu();
    void retranslate();

signals:
    void clicked(int index);
    void renameRequested(int index);
    void exportRequested(int index);
    void programsRequested(int index);
    void deleteRequested(int index);
    // Up or Down on the keyboard: the row `steps` away should take the focus.
    void focusMoveRequested(int index, int steps);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nameForScreenReaders();

    int m_index;
    Translator &m_translator;
    QString m_name;
    bool m_active = false;
    bool m_busy = false;
    bool m_hovered = false;
    QToolButton *m_more;
    QMenu *m_menu;
    QAction *m_rename;
    QAction *m_export;
    QAction *m_programs;
    QAction *m_delete;
};

} // namespace t3orb::ui
