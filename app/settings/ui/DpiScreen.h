#pragma once

#include "Features.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace t3orb {
class DeviceContext;
class DpiScreenModel;
} // namespace t3orb

namespace t3orb::ui {

class DpiLevelCard;

// The "mousedpi" tab: a card per active DPI level in two columns, the level count (in builds
// that offer it) and "Restore Default Settings". It shows DpiScreenModel's state and forwards
// clicks, drags, arrow keys and typing to it.
class DpiScreen : public QWidget {
    Q_OBJECT
public:
    DpiScreen(DeviceContext &context, Features features, QWidget *parent = nullptr);

    DpiScreenModel &model() const { return *m_model; }
    // The level's card, or null when the level has none.
    DpiLevelCard *card(int level) const;
    QPushButton *restoreButton() const { return m_restore; }
    // The level-count button for n levels; null in builds without the level count.
    QPushButton *countButton(int n) const { return m_countButtons.value(n - 1); }

private:
    void rebuildCards();
    void refresh();
    void retranslate();

    DeviceContext &m_context;
    Features m_features;
    DpiScreenModel *m_model;
    QLabel *m_countLabel = nullptr;
    QList<QPushButton *> m_countButtons;
    QWidget *m_countRow = nullptr;
    QPushButton *m_restore;
    QGridLayout *m_grid;
    QList<DpiLevelCard *> m_cards;
    QList<int> m_marksShown;
};

} // namespace t3orb::ui
