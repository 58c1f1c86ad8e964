#pragma once

#include <QWidget>

class QLabel;

namespace t3orb::ui {

// The connection badge of the status strip: the link's 24 px icon and its name in white.
class ConnectionBadgeView : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionBadgeView(QWidget *parent = nullptr);

    void setState(const QString &icon, const QString &text);
    const QString &icon() const { return m_icon; }
    QString text() const;

private:
    QString m_icon;
    QLabel *m_picture;
    QLabel *m_text;
};

} // namespace t3orb::ui
