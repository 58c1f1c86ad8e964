#pragma once

#include <QDialog>

class QToolButton;

namespace t3orb::ui {

// The look of every question and small form: a modal, frameless dark panel with rounded corners
// and a close cross in its title row.
class PanelDialog : public QDialog {
    Q_OBJECT
public:
    explicit PanelDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The cross for the title row; it rejects the dialog.
    QToolButton *makeCloseButton(const QString &accessibleName);
};

} // namespace t3orb::ui
