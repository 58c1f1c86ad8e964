#pragma once

#include "widgets/Card.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace t3orb::ui {

// A panel of the performance screen: a bold title with a lighter description beneath, an
// optional control at the top right (a switch), and the panel's own controls below.
class SettingPanel : public Card {
    Q_OBJECT
public:
    explicit SettingPanel(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // An empty description hides the line.
    void setDescription(const QString &description);
    void setHeaderControl(QWidget *control);
    void addBody(QWidget *widget);
    void addBodyLayout(QLayout *layout);

private:
    QLabel *m_title;
    QLabel *m_description;
    QHBoxLayout *m_head;
    QVBoxLayout *m_body;
};

// Title and description in the panels' two text styles, for rows inside a panel.
QLabel *makeTitleLabel(QWidget *parent, int pixelSize = 16);
QLabel *makeDescriptionLabel(QWidget *parent);

} // namespace t3orb::ui
