#pragma once

#include <QLineEdit>

namespace t3orb::ui {

// A line edit whose text is centred and whose placeholder stays in sight until the first
// character, also while the field has the focus (a centred QLineEdit hides it then).
class CentredField : public QLineEdit {
public:
    explicit CentredField(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace t3orb::ui
