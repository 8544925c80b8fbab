// A test's signals written as a record in its folder, as a meter reads
// records: format 16, 1000 units a mV. Header only, like syntheticBeat.h.
#pragma once

#include "record/recordWriter.h"
#include "record/signalReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace stmeasure::testing {

inline constexpr double testAdcPerMillivolt = 1000;

// Writes folder/name.hea and name.dat, a signal for each of samples, in
// units of 1/testAdcPerMillivolt mV.
inline void writeUnitsRecord(const std::string& folder, const std::string& name,
                             double samplesPerSecond, std::vector<std::vector<int>> samples) {
    record::RecordHeader header;
    header.recordName = name;
    header.samplingFrequency = samplesPerSecond;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        record::SignalSpec signal;
        signal.fileName = name + ".dat";
        signal.format = 16;
        signal.adcGain = testAdcPerMillivolt;
        signal.adcResolution = 16;
        header.signals.push_back(signal);
    }
    record::setSampleSummaries(header, samples);
    EXPECT_TRUE(record::writeRecord(folder, header, samples));
}

// The same for signals in mV, each sample rounded to the unit.
inline void writeMillivoltRecord(const std::string& folder, const std::string& name,
                                 double samplesPerSecond,
                                 const std::vector<std::vector<double>>& millivolts) {
    std::vector<std::vector<int>> samples(millivolts.size());
    for (std::size_t s = 0; s < millivolts.size(); ++s) {
        samples[s].reserve(millivolts[s].size());
        for (double value : millivolts[s])
            samples[s].push_back(static_cast<int>(std::lround(value * testAdcPerMillivolt)));
    }
    writeUnitsRecord(folder, name, samplesPerSecond, std::move(samples));
}

// A record written so, opened for reading.
inline record::SignalReader openTestRecord(const std::string& folder, const std::string& name) {
    auto opened = record::openRecord(name, {folder});
    EXPECT_TRUE(opened) << opened.error;
    auto reader = record::SignalReader::open(std::move(*opened));
    EXPECT_TRUE(reader) << reader.error;
    return std::move(*reader);
}

}  // namespace stmeasure::testing
