#include "widgets/PaintCache.h"

#include "support/ImageDifference.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace t3orb::ui;

namespace {

// A button that counts how often it really paints itself.
class CountingButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override {
        ++paints;
        QPushButton::paintEvent(event);
    }
};

// A plain colour under the widgets, as a frame of the home screen's background.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;
    QColor colour = Qt::darkBlue;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

// A button and a label over the backdrop; with `cached`, both keep their pictures.
struct Scene {
    QWidget window;
    Backdrop *backdrop = new Backdrop(&window);
    CountingButton *button = new CountingButton(QStringLiteral("Add a mouse"), &window);
    QLabel *label = new QLabel(QStringLiteral("1 mouse found"), &window);

    explicit Scene(bool cached) {
        window.resize(260, 120);
        backdrop->setGeometry(window.rect());
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background: rgba(20, 120, 255, 180); border: 1px solid "
            "rgba(255, 255, 255, 90); border-radius: 9px; color: white; padding: 6px 14px; }"
            "QPushButton:disabled { color: gray; }"));
        button->setGeometry(20, 16, 180, 40);
        label->setStyleSheet(QStringLiteral("color: white;"));
        label->setGeometry(20, 70, 200, 30);
        if (cached) {
            keepPaintedPicture(button);
            keepPaintedPicture(label);
        }
        window.show();
        QApplication::processEvents();
    }

    // What the window shows now, after anything queued (a picture to make) ran.
    QImage frame() {
        QImage shown = window.grab().toImage();
        QApplication::processEvents();
        return shown.convertToFormat(QImage::Format_RGB32);
    }
};

// Over a background that changes every frame, the kept pictures look as the widgets' own
// painting does, and the button paints itself once instead of once a frame.
TEST(PaintCache, ShowsWhatTheWidgetPaintsWithoutPaintingItAgain) {
    Scene cached(true);
    Scene plain(false);
    cached.frame(); // the first paint, after which the pictures are made
    const int paintsBefore = cached.button->paints;
    for (const QColor colour :
         {QColor(Qt::darkBlue), QColor(200, 40, 90), QColor(10, 10, 10), QColor(250, 250, 250)}) {
        cached.backdrop->colour = colour;
        plain.backdrop->colour = colour;
        EXPECT_LE(largestDifference(cached.frame(), plain.frame()), 2) << colour.name().data();
    }
    EXPECT_EQ(cached.button->paints, paintsBefore);
}

// What changes the widgets' look shows in the very next frame, and in every frame after it.
TEST(PaintCache, ChangesShowAtOnce) {
    const std::vector<std::pair<const char *, std::function<void(Scene &)>>> changes{
        {"text", [](Scene &s) { s.button->setText(QStringLiteral("Searching…")); }},
        {"label text", [](Scene &s) { s.label->setText(QStringLiteral("2 mice found")); }},
        {"disabled", [](Scene &s) { s.button->setEnabled(false); }},
        {"pressed", [](Scene &s) { s.button->setDown(true); }},
        {"style", [](Scene &s) { s.button->setStyleSheet(QStringLiteral("color: red;")); }},
        {"size", [](Scene &s) { s.button->resize(120, 30); }},
        {"font", [](Scene &s) { s.label->setFont(QFont(s.label->font().family(), 20)); }},
    };
    for (const auto &[name, change] : changes) {
        Scene cached(true);
        Scene plain(false);
        cached.frame();
        cached.frame(); // drawn from the pictures now
        change(cached);
        change(plain);
        for (int frame = 0; frame < 3; ++frame) {
            const QImage expected = plain.frame();
            EXPECT_LE(largestDifference(cached.frame(), expected), 2) << name << " " << frame;
        }
    }
}

} // namespace
