#pragma once

#include <QRandomGenerator>

namespace core {

// Uniform random numbers in [0, 1). Windows that draw random numbers seed a
// generator anew from the desktop's clock, so a test that sets the clock
// fixes what they draw.
class Randomizer {
public:
    explicit Randomizer(quint64 seed = 0);
    // A generator seeded from the desktop's clock (its milliseconds).
    static Randomizer fromClock();

    double next();
    // A whole number from 1 to `count`: floor(r * count + 1).
    int upTo(int count);

private:
    QRandomGenerator m_generator;
};

} // namespace core
