#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace t3orb {
class DeviceContext;
class RapidFireModel;
struct Notice;
} // namespace t3orb

namespace t3orb::ui {

class NumberField;

// The rapid-fire tab of the button screen's assignment panel: the interval and count fields,
// which show the kept value at once (so they are never empty), the two tips and Save across the
// full width. It shows RapidFireModel's state and forwards edits and Save to it.
class RapidFireTab : public QWidget {
    Q_OBJECT
public:
    explicit RapidFireTab(DeviceContext &context, QWidget *parent = nullptr);

    RapidFireModel &model() const { return *m_model; }
    QLabel *tipLabel() const { return m_tip; }
    QLineEdit *intervalField() const;
    QLineEdit *countField() const;
    QPushButton *saveButton() const { return m_save; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void showNotice(const t3orb::Notice &notice);

    DeviceContext &m_context;
    RapidFireModel *m_model;
    QLabel *m_tip;
    QLabel *m_intervalCaption;
    NumberField *m_interval;
    QLabel *m_intervalUnit;
    QLabel *m_countCaption;
    NumberField *m_count;
    QLabel *m_countUnit;
    QLabel *m_holdTip;
    QPushButton *m_save;
};

} // namespace t3orb::ui
