#pragma once

#include "base/ClockTimeout.h"
#include "keys/actions/ButtonScreenModel.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace t3orb::ui {

class HotspotLabel;
class HotspotLinks;
class HotspotMenu;
class MouseBodyView;

// The right-hand side of the button screen: the turning mouse picture with a labelled hotspot per
// button, the menu of the hovered hotspot, and "Restore All Defaults" below. The picture box
// stands centred and lifted: its centre 6 % of its height above the area's centre.
class ButtonPicture : public QWidget {
    Q_OBJECT
public:
    // How long a menu stays after the pointer left its hotspot, to cross to the menu.
    static constexpr int MenuGraceMs = 150;

    ButtonPicture(ButtonScreenModel &model, QWidget *parent = nullptr);

    MouseBodyView *body() const { return m_body; }
    HotspotLinks *links() const { return m_links; }
    HotspotMenu *menu() const { return m_menu; }
    QPushButton *restoreAllButton() const { return m_restoreAll; }
    // The label of button `index`, or null when it has no hotspot.
    HotspotLabel *label(int index) const;
    const QList<HotspotLabel *> &labels() const { return m_labels; }

    void retranslate(const QString &restoreAllText);
    void refresh();

signals:
    void restoreAllClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuildLabels();
    void placeAll();
    void placeMenu();
    void closeMenuLater();
    void closeMenuNow();

    ButtonScreenModel &m_model;
    MouseBodyView *m_body;
    HotspotLinks *m_links;
    HotspotMenu *m_menu;
    QPushButton *m_restoreAll;
    std::unique_ptr<ClockTimeout> m_closeMenu;
    QList<HotspotLabel *> m_labels;
    QList<keys::Hotspot> m_shownHotspots;
};

} // namespace t3orb::ui
