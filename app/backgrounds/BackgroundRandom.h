#pragma once

#include <QtGlobal>

#include <random>

namespace t3orb::home {

// Where the animated backgrounds draw their random numbers from. The program seeds it from the
// system; tests and the screenshots give a fixed seed or a scripted sequence, so every frame of
// an animation can be reproduced.
class BackgroundRandom {
public:
    virtual ~BackgroundRandom() = default;

    // Uniform in [0, 1).
    virtual double next() = 0;

    // Uniform in [low, high).
    double between(double low, double high) { return low + (high - low) * next(); }
    // Uniform integer in [low, high], both ends included.
    int integer(int low, int high);
    // True with probability `p`.
    bool chance(double p) { return next() < p; }
};

// A Mersenne twister: seeded from the system unless a seed is given.
class SeededRandom final : public BackgroundRandom {
public:
    SeededRandom();
    explicit SeededRandom(quint64 seed) : m_engine(seed) {}
    double next() override { return m_uniform(m_engine); }

private:
    std::mt19937_64 m_engine;
    std::uniform_real_distribution<double> m_uniform{0.0, 1.0};
};

} // namespace t3orb::home
