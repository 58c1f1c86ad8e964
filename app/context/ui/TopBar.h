#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace t3orb {
class DeviceContext;
class RootScreenModel;
} // namespace t3orb

namespace t3orb::ui {

// The device screens' header: the way back to the device list on the left, the logo on the
// right.
class TopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 60;

    TopBar(DeviceContext &context, RootScreenModel &root, QWidget *parent = nullptr);

    QPushButton *backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showTexts();

    DeviceContext &m_context;
    QPushButton *m_back;
};

} // namespace t3orb::ui
