// A signal's samples in physical units, each value the format can hold
// converted once: a reader that converts millions of samples of one signal
// looks most of them up instead of dividing each.
#pragma once

#include "record/header.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace record {

class PhysicalTable {
public:
    // A table of every sample of the signal's format when that has at most
    // 16 bits (at most 512 KiB); none for wider formats and null signals,
    // whose samples are converted as they come.
    explicit PhysicalTable(const SignalSpec& signal);

    // Exactly toPhysical(signal, sample) (signalReader.h): NaN for an invalid sample.
    double operator()(int sample) const {
        const auto index = static_cast<std::uint32_t>(sample) - static_cast<std::uint32_t>(lowest_);
        return index < table_.size() ? table_[index] : convert(sample);
    }

    // The same for count samples into out.
    void convert(const int* samples, std::size_t count, double* out) const;

private:
    double convert(int sample) const;

    SignalSpec signal_;
    int lowest_ = 0;             // the sample of table_[0]
    std::vector<double> table_;  // toPhysical of lowest_, lowest_ + 1, ...
};

}  // namespace record
