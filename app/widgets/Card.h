#pragma once

#include <QFrame>

namespace t3orb::ui {

// The panel every settings group sits on: a rounded dark surface with a thin border, which
// turns to the highlight colour when the card is highlighted (chosen, hovered or in use).
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget *parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The card's outline, for subclasses that draw inside it.
    QRectF outline() const;

private:
    bool m_highlighted = false;
};

} // namespace t3orb::ui
