#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QToolButton;

namespace t3orb::ui {

class DialogBackdrop;

// The look of every question and small form: a modal, frameless dark panel with rounded corners
// and a close cross in its title row, over its window dimmed while it shows.
class PanelDialog : public QDialog {
    Q_OBJECT
public:
    explicit PanelDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The cross for the title row; it rejects the dialog.
    QToolButton *makeCloseButton(const QString &accessibleName);

private:
    void takeUnderneath();

    QPointer<DialogBackdrop> m_backdrop;
    // The dimmed window under the panel, painted in its rounded corners.
    QPixmap m_underneath;
};

} // namespace t3orb::ui
