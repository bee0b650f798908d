/*
 * Wraps QRandomGenerator, seeding it from a 64-bit value split into two 32-bit words, and maps its
 * doubles to whole numbers.
 */
#include "core/Randomizer.h"

#include "platform/Desktop.h"

#include <cmath>

namespace core {

namespace {
QRandomGenerator seeded(quint64 seed)
{
    const quint32 words[2] = {quint32(seed), quint32(seed >> 32)};
    return QRandomGenerator(words, 2);
}
} // namespace

Randomizer::Randomizer(quint64 seed) : m_generator(seeded(seed)) {}

Randomizer Randomizer::fromClock()
{
    return Randomizer(quint64(platform::desktop().now().toMSecsSinceEpoch()));
}

double Randomizer::next() { return m_generator.generateDouble(); }

// With count 4 and r 0.6: floor(2.4 + 1) is 3.
int Randomizer::upTo(int count) { return int(std::floor(next() * count + 1)); }

} // namespace core
