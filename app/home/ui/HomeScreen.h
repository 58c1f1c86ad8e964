#pragma once

#include "Features.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace t3orb {
class AppSession;
class HomeScreenModel;
class RootScreenModel;
} // namespace t3orb

namespace t3orb::ui {

class BackgroundView;
class DeviceCard;
class Spinner;

// What the window shows while no mouse is open: the header with the logo and the background and
// language menus, "Add New Device", the count line and a card per mouse over the chosen animated
// background.
// Shows its model's state and forwards clicks; made when the home screen shows, destroyed when
// it goes.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    HomeScreen(AppSession &session, RootScreenModel &root, Features features,
               QWidget *parent = nullptr);
    ~HomeScreen() override;

    HomeScreenModel &model() { return *m_model; }
    QList<DeviceCard *> cards() const { return m_cards; }
    QPushButton *addButton() const { return m_addButton; }
    BackgroundView *backgroundView() const { return m_background; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showModel();
    void showTexts();
    void placeCards();

    AppSession &m_session;
    HomeScreenModel *m_model;
    BackgroundView *m_background;
    QPushButton *m_backgroundButton;
    QPushButton *m_languageButton;
    QPushButton *m_addButton;
    Spinner *m_spinner;
    QLabel *m_countLine;
    QWidget *m_cardRow;
    QList<DeviceCard *> m_cards;
    QString m_shownCards;
};

} // namespace t3orb::ui
