#pragma once

#include "settings/actions/SystemScreenModel.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace t3orb::ui {

// One row of the system screen: a box with the row's name in bold, its tip beneath, and its
// button on the right.
class SystemRow : public QWidget {
    Q_OBJECT
public:
    explicit SystemRow(QWidget *parent = nullptr);

    void showRow(const SystemScreenModel::Row &row, SystemScreenModel::Tone tone);
    QPushButton *button() const { return m_button; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *tipsLabel() const { return m_tips; }
    // The colour the tip is drawn in.
    QColor tipColor() const { return m_tipColor; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_name;
    QLabel *m_tips;
    QPushButton *m_button;
    QColor m_tipColor;
};

} // namespace t3orb::ui
