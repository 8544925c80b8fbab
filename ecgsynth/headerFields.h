// The header both profiles write before the samples are made: one signal file
// of format 212 that holds every signal, with the profile's converter.
#pragma once

#include "record/header.h"

#include <string>
#include <vector>

namespace ecgsynth {

// A profile's converter and rate; every signal shares them.
struct ConverterLayout {
    double samplesPerSecond = 0;
    double adcGainPerMv = 0;
    int adcZero = 0;  // also the baseline: 0 mV
    int adcResolutionBits = 0;
};

inline constexpr int signalFileFormat = 212;

// The fields that do not depend on the samples (their checksums and the
// length come with the samples): NAME.dat for every signal, one signal a
// description, and comment as the header's one comment line.
record::RecordHeader headerFields(const std::string& recordName, const ConverterLayout& converter,
                                  const std::vector<std::string>& descriptions,
                                  std::string comment);

}  // namespace ecgsynth
