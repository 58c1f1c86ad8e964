#pragma once

#include <QWidget>

class QLabel;

namespace t3orb::ui {

// The page of a settings screen that this build does not have yet: just its title.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(QWidget *parent = nullptr);
    void setTitle(const QString &title);
    QString title() const;

private:
    QLabel *m_title;
};

} // namespace t3orb::ui
