#pragma once

#include "widgets/HoverMenuFrame.h"

class QPushButton;

namespace t3orb::ui {

// The small menu of a macro row's menu icon: Export and Delete. It opens on hover and closes
// when the pointer has left both the icon and the menu; the tab times both. Opened from the
// keyboard it has the focus: Up and Down go between its entries, Escape closes it.
class MacroRowMenu : public HoverMenuFrame {
    Q_OBJECT
public:
    explicit MacroRowMenu(QWidget *parent = nullptr);

    void setTexts(const QString &exportText, const QString &deleteText);
    // The macro the menu belongs to while it shows.
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *deleteButton() const { return m_delete; }

signals:
    void exportChosen(int position);
    void deleteChosen(int position);
    // Escape: close, and give the focus back to the row.
    void dismissed(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Up and Down on an entry: the other entry (a button would leave the menu with them).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_position = -1;
    QPushButton *m_export;
    QPushButton *m_delete;
};

} // namespace t3orb::ui
