#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace t3orb::ui {

class BackgroundAnimation;

// Fills the home screen behind its header and cards with the chosen animated background. It owns
// only the animation that is shown: choosing another deletes the old one with its timer, its
// canvas or its OpenGL context. The frame loop runs only while the home screen is visible in a
// window that is shown, not minimised and not wholly covered. The pointer anywhere over the window
// reaches the animation; a click reaches it only where it lands on the background itself.
class BackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundView(QWidget *parent = nullptr);
    ~BackgroundView() override;

    // Shows the background `name` ("starry" for a name it does not know); nothing happens when
    // it is already shown.
    void setBackground(const QString &name);
    QString background() const { return m_name; }
    // The widget of the shown animation.
    QWidget *animationWidget() const { return m_widget; }
    bool isRunning() const;
    // True when "particle" is drawn in software: OpenGL could not be had, runs on the processor
    // (where the software painter costs less) or could not build the shaders.
    bool particleInSoftware() const { return m_particleInSoftware; }
    // For tests: OpenGL that runs on the processor draws the particle field all the same.
    void setOpenGlOnProcessorAllowed(bool allowed) { m_openGlOnProcessor = allowed; }

    // For screenshots and tests: the time (ms) the animations take, and a fixed seed for their
    // random numbers. Applies to animations made afterwards.
    void setClock(std::function<qint64()> clock);
    void setSeed(std::optional<quint64> seed) { m_seed = seed; }
    // For screenshots and tests: the frame loop never runs; step() moves the animation on.
    void setFrozen(bool frozen);
    void step(qint64 now);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeAnimation();
    void useSoftwareParticles();
    void dropAnimation();
    void updateRunning();
    void watchWindow();
    bool landsOnBackground(QPointF windowPosition) const;

    QString m_name;
    QWidget *m_widget = nullptr;
    BackgroundAnimation *m_animation = nullptr;
    std::function<qint64()> m_clock;
    std::optional<quint64> m_seed;
    bool m_frozen = false;
    bool m_particleInSoftware = false;
    bool m_openGlOnProcessor = false;
    QPointer<QWidget> m_watchedWindow;
    QPointer<QObject> m_watchedHandle;
};

} // namespace t3orb::ui
