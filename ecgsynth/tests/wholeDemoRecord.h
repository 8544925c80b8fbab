// The demo record made whole in memory and written from there: the
// reference that the program's writer, a block at a time, must equal to the
// byte, and the samples that the tests of the waves and the noise look at.
#pragma once

#include <cstdint>
#include <vector>

#include "common/result.h"
#include "ecgsynth/demo/demoFiles.h"
#include "ecgsynth/demo/synthesis.h"
#include "ecgsynth/recordOutput.h"
#include "record/header.h"

namespace ecgsynth {

struct SynthRecord {
    std::vector<Beat> beats;
    std::vector<std::vector<int>> adcSamples;  // [signal][sample], converter units
};

SynthRecord synthesize(const SynthOptions& options);

// The sum of the beats' waves alone, in mV, for samples 0 to lengthSamples - 1.
std::vector<double> cleanSignalMv(const std::vector<Beat>& beats, const LeadShape& lead,
                                  std::int64_t lengthSamples);

// The header of the record that holds these samples: format 212, 360 Hz,
// gain 200, ADC zero and baseline 1024, 11 bits, each signal's initial value
// and checksum, and a comment with the options that make it again.
record::RecordHeader demoHeader(const SynthOptions& options, const SynthRecord& record);

// The files beside the record: NAME.atr (a normal beat at each R peak),
// NAME.qrs (its isolines and R amplitudes measured from signal 0 as the header
// describes it) and NAME.truth.csv.
common::Result<std::vector<NamedFile>> companionFiles(const record::RecordHeader& header,
                                                      const SynthRecord& record);

// The record and its companions put into folder as writeDemoRecord puts them.
common::Status writeWholeDemoRecord(const std::string& folder, const record::RecordHeader& header,
                                    const SynthRecord& record,
                                    Replacing replacing = Replacing::ownRecordsOnly);

}  // namespace ecgsynth
