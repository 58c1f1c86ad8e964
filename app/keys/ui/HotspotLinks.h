#pragma once

#include "keys/HotspotLayout.h"

#include <QList>
#include <QSet>
#include <QWidget>

class QVariantAnimation;

namespace t3orb::ui {

// The connector segments and dots of every hotspot, drawn over the mouse picture. A lit hotspot
// (selected or hovered) has blue dashes that run along its segments; the dashes move only while
// this is shown and something is lit.
class HotspotLinks : public QWidget {
    Q_OBJECT
public:
    static constexpr int DashRunMs = 1500;

    explicit HotspotLinks(QWidget *parent = nullptr);

    void setHotspots(const QList<keys::Hotspot> &hotspots);
    // Where the picture box's origin lies in this widget.
    void setBoxOrigin(QPoint origin);
    void setLit(const QSet<int> &indexes);
    const QSet<int> &lit() const { return m_lit; }
    bool dashesRunning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void runDashes();

    QList<keys::Hotspot> m_hotspots;
    QPoint m_origin;
    QSet<int> m_lit;
    double m_dashOffset = 0;
    QVariantAnimation *m_dashes;
};

} // namespace t3orb::ui
