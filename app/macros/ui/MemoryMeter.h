#pragma once

#include <QWidget>

namespace t3orb::ui {

// How much of the mouse's macro memory the list takes: a line of text over a thin bar, which
// turns to the error colour, with a sentence why, when the list no longer fits.
class MemoryMeter : public QWidget {
    Q_OBJECT
public:
    explicit MemoryMeter(QWidget *parent = nullptr);

    void showUse(int usedBytes, int capacityBytes, bool fits, const QString &text,
                 const QString &fullText);
    QString text() const { return m_text; }
    bool fits() const { return m_fits; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_used = 0;
    int m_capacity = 1;
    bool m_fits = true;
    QString m_text;
    QString m_fullText;
};

} // namespace t3orb::ui
