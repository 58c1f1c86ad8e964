/*
 * Keeps the live instances as a chain, so nested ones have to be destroyed innermost first.
 */
#include "SimulatedTime.h"

namespace t3orb::test {

namespace {
SimulatedTime *s_current = nullptr;
} // namespace

SimulatedTime::SimulatedTime() : m_previous(s_current) {
    s_current = this;
}

SimulatedTime::~SimulatedTime() {
    s_current = m_previous;
}

SimulatedTime *SimulatedTime::current() {
    return s_current;
}

} // namespace t3orb::test
