// Random numbers whose values the C++ standard fixes bit for bit: the 64-bit
// Mersenne Twister and transforms of its raw output written here, so that the
// same seed gives the same record with every standard library and platform.
// (The standard's distributions leave their algorithms to each library.)
#pragma once

#include <cstdint>
#include <random>

namespace ecgsynth {

// Each part of the record draws from a generator of its own, so that changing
// one setting (say the noise) leaves the rest of the record as it was.
enum class RandomStream : std::uint32_t {
    rhythm = 1,
    amplitude = 2,
    wander = 3,
    noise = 4,
    // The ambulatory profile's own streams.
    morphology = 5,
    beatForm = 6,
    episodes = 7,
    artefacts = 8,
    muscle = 9,
    breathing = 10,
    otherEvents = 11,
    stDrift = 12,
};

// channel tells apart the generators of one stream, e.g. one for each signal.
std::mt19937_64 makeGenerator(std::uint64_t seed, RandomStream stream, std::uint32_t channel = 0);

// Uniform on [0, 1): the top 53 bits of one draw, scaled exactly.
double uniform01(std::mt19937_64& generator);

// Uniform on [-1, 1).
double uniformSigned(std::mt19937_64& generator);

// Uniform on [low, high).
double between(std::mt19937_64& generator, double low, double high);

// -1 or +1, each half the time.
double either(std::mt19937_64& generator);

// Close to a standard normal: the sum of twelve uniforms less six has mean 0,
// variance 1 and never leaves [-6, 6]. Unlike Box-Muller it needs no logarithm
// or cosine, whose last bit may differ between math libraries.
double standardNormal(std::mt19937_64& generator);

// Cheaper and rougher, for noise at every sample of long records: the four
// 16-bit quarters of one draw as four uniforms, summed, centred and scaled to
// variance 1; never beyond +-3.47. Integer steps and one product, so the same
// bits everywhere.
double quickNormal(std::mt19937_64& generator);

}  // namespace ecgsynth
