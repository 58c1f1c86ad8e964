#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;

namespace t3orb {
class DeviceContext;
class RootScreenModel;
} // namespace t3orb

namespace t3orb::ui {

// Drawn over the whole window while the mouse behind the receiver is asleep or out of reach:
// what to try, and the way back home. The window behind it shows blurred.
class OfflineOverlay : public QWidget {
    Q_OBJECT
public:
    OfflineOverlay(DeviceContext &context, RootScreenModel &root, QWidget *parent);

    QPushButton *backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTexts();
    void follow();
    void blurBehind();

    DeviceContext &m_context;
    RootScreenModel &m_root;
    QLabel *m_title;
    QList<QLabel *> m_cardTitles;
    QList<QLabel *> m_cardTexts;
    QPushButton *m_back;
    QPixmap m_behind;
    bool m_grabbing = false;
};

} // namespace t3orb::ui
