// Seeding and transforms of the record's random generators.
#include "ecgsynth/randomSource.h"

namespace ecgsynth {
namespace {

constexpr int uniformBits = 53;  // a double's significand
constexpr int discardedBits = 64 - uniformBits;
constexpr double uniformScale = 1.0 / 9007199254740992.0;  // 2^-53
constexpr int normalTerms = 12;                            // variance of each uniform is 1/12
constexpr double normalMean = normalTerms / 2.0;
constexpr std::uint64_t lowWordMask = 0xFFFFFFFFu;

}  // namespace

std::mt19937_64 makeGenerator(std::uint64_t seed, RandomStream stream, std::uint32_t channel) {
    // seed_seq's mixing is laid down by the standard, so this is portable too.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed & lowWordMask),
                           static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(stream), channel};
    return std::mt19937_64(sequence);
}

double uniform01(std::mt19937_64& generator) {
    return static_cast<double>(generator() >> discardedBits) * uniformScale;
}

double uniformSigned(std::mt19937_64& generator) { return 2.0 * uniform01(generator) - 1.0; }

double between(std::mt19937_64& generator, double low, double high) {
    return low + (high - low) * uniform01(generator);
}

double either(std::mt19937_64& generator) { return uniform01(generator) < 0.5 ? -1.0 : 1.0; }

double standardNormal(std::mt19937_64& generator) {
    double sum = 0.0;
    for (int term = 0; term < normalTerms; ++term) {
        sum += uniform01(generator);
    }
    return sum - normalMean;
}

double quickNormal(std::mt19937_64& generator) {
    constexpr int quarters = 4;
    constexpr int quarterBits = 16;
    constexpr std::uint64_t quarterMask = 0xFFFFu;
    constexpr double quarterScale = 1.0 / 65536.0;
    // The sum of four uniforms has variance 4/12; this brings it to 1.
    constexpr double toUnitVariance = 1.7320508075688772;  // the square root of 3
    std::uint64_t draw = generator();
    std::uint64_t sum = 0;
    for (int quarter = 0; quarter < quarters; ++quarter) {
        sum += draw & quarterMask;
        draw >>= quarterBits;
    }
    // Each quarter stands for the middle of its step, (v + 0.5) / 2^16.
    const double uniforms = (static_cast<double>(sum) + quarters * 0.5) * quarterScale;
    return (uniforms - quarters * 0.5) * toUnitVariance;
}

}  // namespace ecgsynth
